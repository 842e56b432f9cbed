/*
 * Shows one of three faces for a countdown model and rebuilds the face widget whenever another one
 * is due. Model signals reach modelChanged, which queues changeFace if the face no longer fits, or
 * else refreshes the running face in place. buildFace then creates the new widget, puts it in the
 * old one's place in the layout and deletes the old one. While the running face is up, a repeating
 * timer calls refreshRunningFace, which reads the model again each time. Clicks go straight to the
 * model, and the view changes only through the signals and readings that follow.
 */
#include "modules/TimerView.h"

#include "design/AccentPalette.h"
#include "design/ContentCrossfade.h"
#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"
#include "modules/CountdownRing.h"
#include "modules/ModuleHeader.h"
#include "modules/ModuleLabel.h"
#include "design/NotchFont.h"
#include "modules/PresetChip.h"
#include "modules/TimerCancelButton.h"
#include "modules/TimerBell.h"
#include "modules/TimerControl.h"
#include "preferences/AppSettings.h"
#include "services/TimerModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
constexpr int kCompactPresets = 4;
constexpr double kFaceResponse = 0.3;
} // namespace

// The model is held by a QPointer, which turns null when the model is destroyed, so the handlers
// check it before use. The settings are a plain reference and must outlive the view.
TimerView::TimerView(TimerModel& timer, bool compact, bool showsHeader, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , timer_(&timer)
    , compact_(compact)
    , settings_(settings)
    , layout_(new QVBoxLayout(this))
    , faceChange_(new ContentCrossfade(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    if (showsHeader) {
        header_ = new ModuleHeader(QStringLiteral("Timer"), this);
        cancelButton_ = new TimerCancelButton([this] { if (timer_) timer_->cancel(); }, header_);
        header_->addAction(cancelButton_);
        layout_->addWidget(header_);
    }
    connect(&timer, &TimerModel::stateChanged, this, [this] { modelChanged(); });
    connect(&timer, &TimerModel::finishedAtChanged, this, [this] { modelChanged(); });
    // The faces take the accent colour when they are built, so a new accent needs a rebuild of the
    // current face. It is not a change of face and is not animated.
    connect(&settings, &AppSettings::accentHexChanged, this, [this] { buildFace(false); });
    face_ = face(timer.finishedAt(), timer.state());
    buildFace(false);
}

// The finish mark wins over the state: with a mark set, the finished face is chosen even if the
// state is idle.
TimerView::Face TimerView::face(const std::optional<QDateTime>& finishedAt, const CountdownState& state)
{
    if (finishedAt)
        return Face::finished;
    return state.isIdle() ? Face::idle : Face::running;
}

QList<double> TimerView::offeredPresets(bool compact)
{
    QList<double> presets(TimerModel::presets.begin(), TimerModel::presets.end());
    // QList::first needs at least kCompactPresets entries in the model's list. It keeps the
    // leading ones, so which presets are dropped depends on the order of that list.
    return compact ? presets.first(kCompactPresets) : presets;
}

double TimerView::progress(const CountdownState& state, double uptime)
{
    // Written as a negation so that a NaN total is caught along with zero and negative ones,
    // before the division. With a total of 300 and 75 remaining, the result below is 1 - 75 / 300
    // = 0.75.
    if (!(state.total > 0))
        return 0;
    return std::clamp(1 - state.remaining(uptime) / state.total, 0.0, 1.0);
}

QColor TimerView::accent() const
{
    return accentColor(settings_.accentHex());
}

QString TimerView::shownStatus() const
{
    return status_ ? status_->text() : QString();
}

void TimerView::modelChanged()
{
    if (!timer_)
        return;
    // The cancel button follows the state at once, while a change of face waits for the queued
    // call.
    if (cancelButton_)
        cancelButton_->setVisible(!timer_->state().isIdle());
    if (face(timer_->finishedAt(), timer_->state()) != face_) {
        // The model moves its state and its finish mark one after the other; the face is chosen once
        // both have landed, so a countdown running out never shows the chips in between.
        if (!faceChangePending_) {
            // The flag folds several signals into one queued call. Queueing also lets the click
            // handler of a chip return before buildFace deletes the face that holds the chip.
            faceChangePending_ = true;
            mainQueue::async(this, [this] { changeFace(); });
        }
    } else if (face_ == Face::running) {
        refreshRunningFace();
    }
}

void TimerView::changeFace()
{
    faceChangePending_ = false;
    if (!timer_)
        return;
    // Chosen afresh, because the model may have moved on since the call was queued. If it is back
    // at the face on show, nothing is rebuilt.
    const Face next = face(timer_->finishedAt(), timer_->state());
    if (next == face_)
        return;
    face_ = next;
    buildFace(true);
}

void TimerView::buildFace(bool animated)
{
    // The timer and these three pointers belong to the old running face. They are cleared before
    // that face is deleted, and buildRunningFace sets the pointers again if it is the one called.
    redraw_.stop();
    ring_ = nullptr;
    playPause_ = nullptr;
    status_ = nullptr;
    QWidget* old = faceWidget_;
    switch (face_) {
    case Face::idle:
        faceWidget_ = buildIdleFace();
        break;
    case Face::running:
        faceWidget_ = buildRunningFace();
        break;
    case Face::finished:
        faceWidget_ = buildFinishedFace();
        break;
    }
    if (old) {
        // The layout hands back the old face's item, which is ours to delete.
        delete layout_->replaceWidget(old, faceWidget_);
        // Laid out now, so the new face fades in where it will stay.
        layout_->activate();
    } else {
        layout_->addWidget(faceWidget_, 1);
    }
    faceWidget_->show();
    // The face changes keep their spring under Reduce Motion.
    if (animated)
        faceChange_->swap(old, faceWidget_, Animation::spring(scaled(kFaceResponse), 1.0));
    else
        faceChange_->finish();
    // Deleted only after the crossfade has been handed the old face. From here on paintLeaving has
    // to manage without the widget.
    delete old;
    if (cancelButton_ && timer_)
        cancelButton_->setVisible(!timer_->state().isIdle());
    if (face_ == Face::running) {
        // Filled in right away, since the timer's first tick comes only after redrawInterval.
        refreshRunningFace();
        redraw_ = RepeatingTimer::every(redrawInterval, this, [this] { refreshRunningFace(); });
    }
}

QWidget* TimerView::buildIdleFace()
{
    auto* face = new QWidget(this);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact_ ? 8 : 12);
    column->addStretch(1);
    const QColor chipAccent = accent();
    // The chips are children of the face and are deleted with it. Each one keeps its own copy of
    // its seconds, so the list of presets may go out of scope.
    auto chip = [this, face, chipAccent](double seconds) {
        return new PresetChip(CountdownState::label(seconds), chipAccent,
                              [this, seconds] { if (timer_) timer_->start(seconds); }, face);
    };
    if (compact_) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(4);
        const QList<double> presets = offeredPresets(true);
        // Fills two columns row by row: index 0 goes to row 0, column 0, and index 3 to row 1,
        // column 1, so four presets make a two by two grid.
        for (int i = 0; i < presets.size(); ++i)
            grid->addWidget(chip(presets[i]), i / 2, i % 2, Qt::AlignCenter);
        column->addLayout(grid);
    } else {
        column->addWidget(moduleLabel(QStringLiteral("Start a timer"), notchFont(12, QFont::Medium), white(0.75), face),
                          0, Qt::AlignHCenter);
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addStretch(1);
        for (double seconds : offeredPresets(false))
            row->addWidget(chip(seconds));
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addStretch(1);
    return face;
}

// The compact form has no leading stretch, so the ring sits at the left edge, and no status line,
// so status_ stays null there.
QWidget* TimerView::buildRunningFace()
{
    auto* face = new QWidget(this);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact_ ? 12 : 16);
    if (!compact_)
        row->addStretch(1);
    ring_ = new CountdownRing(ringSize(compact_), accent(), face);
    row->addWidget(ring_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addStretch(1);
    if (!compact_) {
        status_ = moduleLabel(statusText(false), notchFont(11, QFont::Normal), white(0.55), face);
        column->addWidget(status_);
    }
    auto* controls = new QHBoxLayout;
    controls->setSpacing(4);
    // The pause glyph, like the status text above, is only a starting value. buildFace calls
    // refreshRunningFace straight after, which corrects both if the countdown is paused.
    playPause_ = new TimerControl("pause.fill"_sym, true, [this] { togglePause(); }, face);
    auto* extend = new TimerControl("goforward.60"_sym, false, [this] { if (timer_) timer_->extend(extension); }, face);
    extend->setToolTip(QStringLiteral("Add a minute"));
    controls->addWidget(playPause_);
    controls->addWidget(extend);
    controls->addStretch(1);
    column->addLayout(controls);
    column->addStretch(1);
    row->addLayout(column);
    row->addStretch(1);
    return face;
}

QWidget* TimerView::buildFinishedFace()
{
    auto* face = new QWidget(this);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    column->addStretch(1);
    column->addWidget(new TimerBell(bellSize(compact_), face), 0, Qt::AlignHCenter);
    column->addWidget(moduleLabel(QStringLiteral("Time's up"), notchFont(12, QFont::DemiBold), white(1), face), 0,
                      Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addStretch(1);
    // The last duration is read from the model at the click, not when the chip is built.
    row->addWidget(new PresetChip(QStringLiteral("Again"), accent(),
                                  [this] { if (timer_) timer_->start(timer_->lastDuration()); }, face));
    row->addWidget(new PresetChip(QStringLiteral("Done"), white(0.5), [this] { if (timer_) timer_->acknowledge(); }, face));
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return face;
}

void TimerView::paintEvent(QPaintEvent*)
{
    // The leaving face is painted on the view itself. Child widgets paint above their parent, so
    // the new face appears over it.
    if (!faceChange_->isRunning())
        return;
    QPainter painter(this);
    faceChange_->paintLeaving(painter);
}

void TimerView::refreshRunningFace()
{
    // ring_ is set only while the running face exists. playPause_ is set and cleared together with
    // it, so this check covers both.
    if (!timer_ || !ring_)
        return;
    const CountdownState& state = timer_->state();
    // One clock reading serves both the ring's progress and its remaining time, so the two agree.
    const double now = Scheduler::current().uptime();
    const bool paused = state.pausedRemaining.has_value();
    ring_->setState(progress(state, now), state.remaining(now), paused);
    playPause_->setSymbol(paused ? "play.fill"_sym : "pause.fill"_sym);
    if (status_)
        status_->setText(statusText(paused));
}

void TimerView::togglePause()
{
    if (!timer_)
        return;
    // Decided at the moment of the click, from the model itself.
    if (timer_->state().pausedRemaining)
        timer_->resume();
    else
        timer_->pause();
}

} // namespace quorvel
