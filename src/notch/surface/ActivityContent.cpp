/*
 * Keeps a copy of the activity the center is showing and draws it on both sides of the dead zone.
 * A change signal from the center goes through showingChanged, which decides between a fresh
 * pop-in and an update in place, then sets the animated values. Each animation frame and each
 * state change that affects the drawing ends in onChange_, whose owner is expected to repaint.
 * Painting reads this state and changes none of it. A countdown also needs a repeating tick, which
 * runs only while the readout is on screen.
 */
#include "notch/surface/ActivityContent.h"

#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolPainter.h"
#include "design/ContinuousCorners.h"
#include "foundation/Scheduler.h"
#include "notch/LiveActivityCenter.h"
#include "services/CountdownState.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quorvel {

namespace {
constexpr double kPopResponse = 0.34;
// A damping below 1 makes the spring pass its target before settling, which gives the pop its
// overshoot; slide() uses 1.0 and does not overshoot.
constexpr double kPopDamping = 0.5;
constexpr double kSlideResponse = 0.18;
constexpr double kSymbolSize = 15;
constexpr double kLeadingSpacing = 4;
constexpr double kTitleSize = 10;
constexpr double kTextSize = 12;
constexpr double kRollDistance = 6;

QFont makeFont(double pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setWeight(weight);
    return f;
}

// Built once: the application font is set before any notch content is painted.
const QFont& titleFont()
{
    static const QFont font = makeFont(kTitleSize, QFont::DemiBold);
    return font;
}

const QFont& trailingFont()
{
    static const QFont font = makeFont(kTextSize, QFont::DemiBold);
    return font;
}

Animation slide()
{
    return Animation::spring(scaled(kSlideResponse), 1.0);
}
} // namespace

// The swap and the roll start at 1, their finished state, so the first paint shows the current
// symbol and text without a fade. The arrival starts at 0 and waits for setOnScreen.
ActivityContent::ActivityContent(LiveActivityCenter& center, QObject* parent)
    : QObject(parent)
    , center_(&center)
    , arrived_(0)
    , levelFill_(minimumLevelFill)
    , symbolSwap_(1)
    , textRoll_(1)
{
    for (AnimatedValue* value : {&arrived_, &levelFill_, &symbolSwap_, &textRoll_})
        value->setOnFrame([this] { changed(); });
    connect(&center, &LiveActivityCenter::currentChanged, this, [this] { showingChanged(); });
    connect(&center, &LiveActivityCenter::residentChanged, this, [this] { showingChanged(); });
    activity_ = center.showing();
    updateTrailing(false);
}

double ActivityContent::levelFillWidth(double level)
{
    // Clamping would let a NaN through, since each comparison with it is false, and the bar would
    // get an invalid width.
    if (std::isnan(level))
        return minimumLevelFill;
    // With a 62 point bar, level 0.5 gives 31, level 0.02 gives 1.24 and is raised to 3, and level
    // 1.5 gives 93 and is cut to 62.
    return std::clamp(level * levelBarWidth, minimumLevelFill, levelBarWidth);
}

// Only the kind is compared, so a new symbol, title or level within one kind is an update. Going
// to nothing is not a new identity either.
bool ActivityContent::isNewIdentity(const std::optional<LiveActivity>& previous, const std::optional<LiveActivity>& next)
{
    if (!next)
        return false;
    return !previous || previous->kind != next->kind;
}

std::optional<QString> ActivityContent::trailingText(const LiveActivity::Trailing& trailing, const QDateTime& now)
{
    switch (trailing.kind()) {
    case LiveActivity::Trailing::Kind::text:
        return trailing.textValue();
    case LiveActivity::Trailing::Kind::countdown:
        return CountdownState::clock(secondsBetween(now, *trailing.countdownEnd()));
    case LiveActivity::Trailing::Kind::level:
    case LiveActivity::Trailing::Kind::none:
        return std::nullopt;
    }
    return std::nullopt;
}

void ActivityContent::changed() const
{
    if (onChange_)
        onChange_();
}

void ActivityContent::setDeadZone(double deadZone)
{
    if (deadZone == deadZone_)
        return;
    deadZone_ = deadZone;
    changed();
}

void ActivityContent::setOnScreen(bool onScreen)
{
    if (onScreen == onScreen_)
        return;
    // Set before updateTrailing, which reads it to decide whether the countdown tick may start.
    onScreen_ = onScreen;
    if (onScreen) {
        // The activity is read again on arrival, and the trailing side is set without animation,
        // so old text does not roll into view. The center is held by a guarded pointer and reads
        // as no activity once destroyed.
        activity_ = center_ ? center_->showing() : std::nullopt;
        updateTrailing(false);
        popIn();
    } else {
        tick_.stop();
    }
    changed();
}

void ActivityContent::popIn()
{
    if (reduceMotion_) {
        arrived_.jumpTo(1);
        return;
    }
    // Jumping back to 0 restarts the pop even when an earlier one is still running.
    arrived_.jumpTo(0);
    arrived_.animateTo(1, Animation::spring(scaled(kPopResponse), kPopDamping));
}

void ActivityContent::showingChanged()
{
    const std::optional<LiveActivity> next = center_ ? center_->showing() : std::nullopt;
    const bool fresh = isNewIdentity(activity_, next);
    // The old symbol is saved before activity_ is replaced below, as the cross-fade needs both. A
    // new kind skips this, since its whole leading group pops in.
    if (next && activity_ && !fresh && next->symbol != activity_->symbol) {
        previousSymbol_ = activity_->symbol;
        symbolSwap_.jumpTo(0);
        symbolSwap_.animateTo(1, slide());
    }
    activity_ = next;
    // Must follow the assignment, because it reads activity_. A fresh readout sets its level and
    // text at once instead of sliding from those of another kind.
    updateTrailing(!fresh);
    // Off screen no pop is started; setOnScreen(true) starts it when the readout appears.
    if (fresh && onScreen_)
        popIn();
    changed();
}

void ActivityContent::updateTrailing(bool animate)
{
    // The tick is stopped first in every case, so it cannot outlive a countdown that gave way to
    // another trailing kind.
    tick_.stop();
    if (!activity_) {
        text_.reset();
        return;
    }
    const LiveActivity::Trailing& trailing = activity_->trailing;
    if (auto level = trailing.levelValue()) {
        if (animate)
            levelFill_.animateTo(levelFillWidth(*level), slide());
        else
            levelFill_.jumpTo(levelFillWidth(*level));
    }
    const std::optional<QString> text = trailingText(trailing, Scheduler::current().now());
    // A roll needs an old and a new text that differ. If the text is the same, a roll already in
    // progress is left to finish.
    if (animate && text && text_ && *text != *text_) {
        previousText_ = text_;
        textCountsDown_ = trailing.kind() == LiveActivity::Trailing::Kind::countdown;
        textRoll_.jumpTo(0);
        textRoll_.animateTo(1, slide());
    } else if (!animate) {
        previousText_.reset();
        textRoll_.jumpTo(1);
    }
    text_ = text;
    // The clock redraws only while it is on screen.
    if (onScreen_ && trailing.kind() == LiveActivity::Trailing::Kind::countdown)
        tick_ = RepeatingTimer::every(countdownInterval, this, [this] { updateClock(); });
}

// The tick comes four times a second, so that a new clock text shows within about a quarter
// second. Ticks that produce the same text return without a repaint.
void ActivityContent::updateClock()
{
    if (!activity_)
        return;
    const std::optional<QString> text = trailingText(activity_->trailing, Scheduler::current().now());
    if (text == text_)
        return;
    // The old text has to be saved before text_ is overwritten, or both halves of the roll would
    // show the new digits.
    previousText_ = text_;
    textCountsDown_ = true;
    text_ = text;
    textRoll_.jumpTo(0);
    textRoll_.animateTo(1, slide());
    changed();
}

void ActivityContent::paint(QPainter& painter, const QRectF& rect) const
{
    if (!activity_)
        return;
    // Each side gets half of what the dead zone leaves: a width of 300 with a dead zone of 180
    // gives 60 points each. A dead zone wider than the rectangle gives 0 instead of a negative
    // width.
    const double side = std::max(0.0, (rect.width() - deadZone_) / 2);
    paintLeading(painter, QRectF(rect.left(), rect.top(), side, rect.height()));
    paintTrailing(painter, QRectF(rect.right() - side, rect.top(), side, rect.height()));
}

// Reads activity_ unchecked, as paintTrailing does; paint has already returned when there is none.
// Only this side pops, the trailing side ignores the arrival.
void ActivityContent::paintLeading(QPainter& painter, const QRectF& box) const
{
    const double arrival = reduceMotion_ ? 1 : arrived_.value();
    // Arrival 0 gives scale 0.4, 0.5 gives 0.7, and an overshoot to 1.2 gives 1.12. The opacity
    // below is clamped because the same overshoot would take it past 1.
    const double scale = poppedScale + (1 - poppedScale) * arrival;
    const double middle = box.center().y();

    QString title;
    double width = kSymbolSize;
    if (activity_->title) {
        const QFontMetricsF metrics(titleFont());
        // The title gets what the symbol and the gap leave: in a 60 point box, 60 - 15 - 4 = 41
        // points before it is elided.
        title = metrics.elidedText(*activity_->title, Qt::ElideRight, std::max(0.0, box.width() - kSymbolSize - kLeadingSpacing));
        width += kLeadingSpacing + metrics.horizontalAdvance(title);
    }
    const QRectF group(box.left(), box.top(), std::min(width, box.width()), box.height());

    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(arrival, 0.0, 1.0));
    // Moving the center to the origin and back makes the group grow around its own middle rather
    // than from the painter's origin.
    painter.translate(group.center());
    painter.scale(scale, scale);
    painter.translate(-group.center());

    const QRectF symbolBox(group.left(), middle - kSymbolSize / 2, kSymbolSize, kSymbolSize);
    const double swap = std::clamp(symbolSwap_.value(), 0.0, 1.0);
    // Taken after the arrival opacity is applied, so the cross-fade multiplies with the pop-in
    // instead of replacing it.
    const double base = painter.opacity();
    if (swap < 1 && !previousSymbol_.isEmpty()) {
        painter.setOpacity(base * (1 - swap));
        drawSymbol(painter, symbolBox, previousSymbol_, activity_->tint);
    }
    painter.setOpacity(base * swap);
    drawSymbol(painter, symbolBox, activity_->symbol, activity_->tint);
    painter.setOpacity(base);

    if (!title.isEmpty()) {
        painter.setFont(titleFont());
        painter.setPen(white(0.9));
        const QRectF titleBox(symbolBox.right() + kLeadingSpacing, box.top(), group.right() - symbolBox.right() - kLeadingSpacing, box.height());
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    painter.restore();
}

void ActivityContent::paintTrailing(QPainter& painter, const QRectF& box) const
{
    switch (activity_->trailing.kind()) {
    case LiveActivity::Trailing::Kind::level: {
        const QRectF track(box.right() - levelBarWidth, box.center().y() - levelBarHeight / 2, levelBarWidth, levelBarHeight);
        // Clamped again at paint time, so an animated value outside the range cannot draw past the
        // track.
        const QRectF fill(track.left(), track.top(), std::clamp(levelFill_.value(), minimumLevelFill, levelBarWidth), levelBarHeight);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousCorners::capsule(track), white(0.18));
        painter.fillPath(continuousCorners::capsule(fill), white(0.92));
        painter.restore();
        break;
    }
    case LiveActivity::Trailing::Kind::text:
    case LiveActivity::Trailing::Kind::countdown:
        paintRollingText(painter, box);
        break;
    case LiveActivity::Trailing::Kind::none:
        break;
    }
}

void ActivityContent::paintRollingText(QPainter& painter, const QRectF& box) const
{
    if (!text_)
        return;
    painter.save();
    painter.setFont(trailingFont());
    const QFontMetricsF metrics(painter.font());
    const Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    const double roll = std::clamp(textRoll_.value(), 0.0, 1.0);
    // Counting up, the new digits come from below; counting down, from above.
    const double direction = textCountsDown_ ? -1 : 1;
    // For a countdown with the roll at 0.25, the old text sits 1.5 points below its place at 75%
    // opacity, and the new one 4.5 points above at 25%. At 1 the new text rests in place and the
    // old one is no longer drawn.
    const double base = painter.opacity();
    if (roll < 1 && previousText_) {
        painter.setOpacity(base * (1 - roll));
        painter.setPen(white(0.9));
        painter.drawText(box.translated(0, -direction * kRollDistance * roll), align,
                         metrics.elidedText(*previousText_, Qt::ElideRight, box.width()));
    }
    painter.setOpacity(base * roll);
    painter.setPen(white(0.9));
    painter.drawText(box.translated(0, direction * kRollDistance * (1 - roll)), align,
                     metrics.elidedText(*text_, Qt::ElideRight, box.width()));
    painter.restore();
}

} // namespace quorvel
