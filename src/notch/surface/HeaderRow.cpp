/*
 * Shows the panel's top line and swaps it between a clock row and two replacement rows, one for
 * choosing the audio output and one for the forecast. The constructor builds the clock row first,
 * because the preference and device handlers insert their parts into its layout. A click reaches
 * setMode, which finds or builds the wanted row, marks the others as leaving and animates the
 * presence of them all; that value drives both opacity and position. A replacement row is deleted
 * after it has faded out, while the clock row is just hidden and stays in the list. The minute
 * timeline runs between the show and hide events.
 */
#include "notch/surface/HeaderRow.h"

#include "design/AccentPalette.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolButton.h"
#include "design/SymbolName.h"
#include "design/TabularDigits.h"
#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"
#include "modules/BatteryView.h"
#include "notch/surface/AudioOutputRow.h"
#include "notch/surface/CaffeineButton.h"
#include "notch/surface/WeatherForecastRow.h"
#include "notch/surface/WeatherPill.h"
#include "preferences/AppSettings.h"
#include "services/ActivityDetectors.h"
#include "services/AudioOutputController.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {

constexpr double kContentResponse = 0.3;
constexpr double kIconFontSize = 12;
constexpr double kIconLift = 1.12;
constexpr double kIconRest = 0.55;

const QFont& clockFont()
{
    static const QFont font = notchFont(13.5, QFont::DemiBold);
    return font;
}

Animation contentSpring()
{
    return Animation::spring(scaled(kContentResponse), 1.0);
}

// An empty result means there is no current device; outputSymbol and outputHelp turn that into a
// plain speaker and the word "unknown".
std::optional<QString> currentOutputName(const AudioOutputController& audio)
{
    const std::optional<AudioOutputController::Device> current = audio.current();
    return current ? std::optional<QString>(current->name) : std::nullopt;
}

} // namespace

// One of the lines the header swaps between, with its own fade (and, for the replacement rows, slide
// in from the trailing edge). The opacity effect is on only while the line moves.
struct HeaderRow::SwappedRow {
    Mode mode;
    QWidget* widget;
    QGraphicsOpacityEffect* effect;
    // 1 is fully shown and 0 fully gone. Readers clamp it, so a value outside that range reaches
    // neither the opacity nor the offset.
    AnimatedValue presence;
    // Written by setMode. sizeHint skips leaving rows, and the cleanup in setMode removes
    // replacement rows that are leaving and have come to rest.
    bool leaving = false;

    SwappedRow(Mode rowMode, QWidget* rowWidget, double start)
        : mode(rowMode)
        , widget(rowWidget)
        , effect(new QGraphicsOpacityEffect(rowWidget))
        , presence(start)
    {
        // The widget takes ownership of the effect, so the effect dies with the widget and not
        // with this struct.
        widget->setGraphicsEffect(effect);
        apply();
    }

    // The clock row stays at offset 0 and just fades, so a replacement row slides in over it.
    bool slides() const { return mode != Mode::clock; }

    void apply()
    {
        const double p = std::clamp(presence.value(), 0.0, 1.0);
        effect->setOpacity(p);
        // At full presence the effect is off and the row paints directly, without the detour
        // through an offscreen pixmap that an enabled effect costs.
        effect->setEnabled(p < 1);
    }
};

HeaderRow::HeaderRow(const PanelModels& models, QWidget* parent)
    : QWidget(parent)
    , models_(models)
{
    // The text has to be set before buildClockRow, which measures it for the face's minimum size.
    clock_.setText(timeText(Scheduler::current().now()));
    clock_.setOnFrame([this] {
        if (clockFace_)
            clockFace_->update();
    });
    buildClockRow();
    followPreferences();
    followOutputs();
}

// Defined here because the header merely declares SwappedRow, and destroying the pointers in rows_
// needs the complete type.
HeaderRow::~HeaderRow() = default;

QString HeaderRow::timeText(const QDateTime& time, const QLocale& locale)
{
    // An "a" in the locale's short format is taken as the AM/PM marker. Five past three in the
    // afternoon becomes "3:05 PM" with the marker and "15:05" without it.
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    const bool amPm = shortFormat.contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return locale.toString(time.time(), amPm ? QStringLiteral("h:mm AP") : QStringLiteral("H:mm"));
}

QString HeaderRow::outputSymbol(const std::optional<QString>& currentName)
{
    return currentName ? ActivityDetectors::symbolForOutput(*currentName) : "speaker.wave.2"_sym;
}

QString HeaderRow::outputHelp(const std::optional<QString>& currentName)
{
    return QStringLiteral("Sound output: ") + currentName.value_or(QStringLiteral("unknown"));
}

QWidget* HeaderRow::clockRow() const
{
    return modeRow(Mode::clock);
}

// Null when no row of that mode exists, which is the case before its first use and after its
// removal. A row still on its way out is found.
QWidget* HeaderRow::modeRow(Mode mode) const
{
    for (const auto& row : rows_) {
        if (row->mode == mode)
            return row->widget;
    }
    return nullptr;
}

void HeaderRow::buildClockRow()
{
    auto* row = new QWidget(this);
    clockLayout_ = new QHBoxLayout(row);
    clockLayout_->setContentsMargins(0, 0, 0, 0);
    clockLayout_->setSpacing(spacing);

    clockFace_ = new QWidget(row);
    // Both sizes are rounded up to whole pixels so that no glyph is cut. minuteChanged repeats the
    // width formula when the length of the text changes.
    clockFace_->setMinimumSize(static_cast<int>(std::ceil(clock_.width(clockFont()))) + 2,
                               static_cast<int>(std::ceil(lineHeight(clockFont()))));
    // The face is a plain QWidget without painting of its own; eventFilter catches its paint
    // events and draws the clock.
    clockFace_->installEventFilter(this);
    clockLayout_->addWidget(clockFace_);
    // The stretch sits at index 1, behind the face at 0, so placeOptionalParts has to start
    // inserting at 2.
    clockLayout_->addStretch(1);

    caffeine_ = new CaffeineButton(models_.caffeine, accentColor(AppSettings::shared().accentHex()), row);
    clockLayout_->addWidget(caffeine_);

    settings_ = new SymbolButton("gearshape.fill"_sym, kIconFontSize, row);
    settings_->setHoverLift(kIconLift, kIconRest);
    settings_->setToolTip(QStringLiteral("Settings"));
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        if (models_.openSettings)
            models_.openSettings();
    });
    clockLayout_->addWidget(settings_);

    // Presence starts at 1, fully shown. Once the row is in the list clockRow() can find it, which
    // placeOptionalParts depends on.
    auto swapped = std::make_unique<SwappedRow>(Mode::clock, row, 1);
    rows_.push_back(std::move(swapped));
}

void HeaderRow::followPreferences()
{
    AppSettings& settings = AppSettings::shared();
    connect(&settings, &AppSettings::showWeatherChanged, this, &HeaderRow::placeOptionalParts);
    connect(&settings, &AppSettings::showBatteryChanged, this, &HeaderRow::placeOptionalParts);
    connect(&settings, &AppSettings::accentHexChanged, this, [this](const QString& hex) {
        caffeine_->setAccent(accentColor(hex));
    });
    // The signals report later changes, so the present settings are applied once here.
    placeOptionalParts();
}

// The optional parts exist only while shown, in the row's fixed order after the clock and the spacer.
void HeaderRow::placeOptionalParts()
{
    const AppSettings& settings = AppSettings::shared();
    QWidget* row = clockRow();
    // Counts past the clock and the stretch, then past each part that exists. With pill and
    // battery both shown the output button goes in at 4, with one of them at 3, with neither at 2.
    int index = 2;
    if (settings.showWeather() && !pill_) {
        pill_ = new WeatherPill(models_.weather, [this] { setMode(Mode::forecast); }, row);
        clockLayout_->insertWidget(index, pill_);
    } else if (!settings.showWeather() && pill_) {
        // Deleting the widget also removes it from the layout and clears the QPointer, so the
        // check below does not count it.
        delete pill_;
    }
    if (pill_)
        ++index;
    if (settings.showBattery() && !battery_) {
        battery_ = new BatteryView(models_.battery, row);
        clockLayout_->insertWidget(index, battery_);
    } else if (!settings.showBattery() && battery_) {
        delete battery_;
    }
    if (battery_)
        ++index;
    const bool wantsOutput = showsOutputButton(models_.audioOutput.devices().size());
    if (wantsOutput && !output_) {
        output_ = new SymbolButton(outputSymbol(currentOutputName(models_.audioOutput)), kIconFontSize, row);
        output_->setHoverLift(kIconLift, kIconRest);
        output_->setToolTip(outputHelp(currentOutputName(models_.audioOutput)));
        connect(output_, &QAbstractButton::clicked, this, [this] { setMode(Mode::output); });
        clockLayout_->insertWidget(index, output_);
        output_->show();
    } else if (!wantsOutput && output_) {
        delete output_;
    }
    updateGeometry();
}

void HeaderRow::followOutputs()
{
    AudioOutputController& audio = models_.audioOutput;
    connect(&audio, &AudioOutputController::devicesChanged, this, &HeaderRow::placeOptionalParts);
    connect(&audio, &AudioOutputController::currentIDChanged, this, [this] {
        // Without the button there is nothing to refresh; placeOptionalParts reads the current
        // name when it creates one.
        if (!output_)
            return;
        const std::optional<QString> name = currentOutputName(models_.audioOutput);
        output_->setSymbol(outputSymbol(name));
        output_->setToolTip(outputHelp(name));
    });
}

void HeaderRow::close()
{
    setMode(Mode::clock);
}

std::unique_ptr<HeaderRow::SwappedRow> HeaderRow::makeRow(Mode mode)
{
    // Called for the two replacement modes, since the clock row is never erased and setMode
    // therefore finds it. Presence starts at 0, so the new row begins transparent and one full
    // width to the right.
    QWidget* widget = nullptr;
    if (mode == Mode::output)
        widget = new AudioOutputRow(models_.audioOutput, [this] { close(); }, this);
    else
        widget = new WeatherForecastRow(models_.weather, [this] { close(); }, this);
    return std::make_unique<SwappedRow>(mode, widget, 0);
}

void HeaderRow::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    // A row that is still fading out is picked up again here, so reversing a swap midway does not
    // build a second one.
    auto incoming = std::find_if(rows_.begin(), rows_.end(), [mode](const auto& row) { return row->mode == mode; });
    if (incoming == rows_.end()) {
        rows_.push_back(makeRow(mode));
        // push_back may have moved the storage, so the iterator is taken afresh. It stays valid to
        // the end of this method because rows are erased in a later turn.
        incoming = rows_.end() - 1;
    }
    for (auto& row : rows_) {
        SwappedRow* r = row.get();
        r->leaving = r->mode != mode;
        r->presence.setOnFrame([this, r] {
            r->apply();
            placeRows();
            if (r->leaving && !r->presence.isAnimating()) {
                r->widget->hide();
                // The row goes in a later turn: its animation is still stepping now.
                mainQueue::async(this, [this] {
                    std::erase_if(rows_, [](const auto& row) {
                        // Tested again because the mode may have changed since this was queued: a
                        // row called back is no longer leaving and must stay.
                        const bool gone = row->leaving && !row->presence.isAnimating() && row->mode != Mode::clock;
                        // The struct does not own its widget, so erasing the entry alone would
                        // leave the widget behind as a hidden child.
                        if (gone)
                            row->widget->deleteLater();
                        return gone;
                    });
                });
            }
        });
        if (!r->leaving)
            r->widget->show();
        r->presence.animateTo(r->leaving ? 0 : 1, contentSpring());
    }
    (*incoming)->widget->raise();
    placeRows();
    // By now the leaving flags are set, so sizeHint reports the new row's size at once and not
    // after the fade.
    updateGeometry();
    Q_EMIT sizeHintChanged();
}

void HeaderRow::placeRows()
{
    for (const auto& row : rows_) {
        const double p = std::clamp(row->presence.value(), 0.0, 1.0);
        // At a width of 400 and a presence of 0.25, a sliding row stands 300 pixels to the right;
        // at presence 1 it reaches 0.
        const int offset = row->slides() ? static_cast<int>(std::round((1 - p) * width())) : 0;
        row->widget->setGeometry(offset, 0, width(), height());
    }
}

QSize HeaderRow::sizeHint() const
{
    int widthHint = 0;
    int heightHint = 0;
    for (const auto& row : rows_) {
        if (row->leaving)
            continue;
        const QSize size = row->widget->sizeHint();
        widthHint = std::max(widthHint, size.width());
        heightHint = std::max(heightHint, size.height());
    }
    return QSize(widthHint, heightHint);
}

void HeaderRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeRows();
}

void HeaderRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timeline stands still while hidden, so the text may be out of date. It is set directly
    // here, without the roll used for a minute change.
    clock_.setText(timeText(Scheduler::current().now()));
    minutes_.start(this, [this](const QDateTime& now) { minuteChanged(now); });
}

void HeaderRow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    minutes_.stop();
}

void HeaderRow::minuteChanged(const QDateTime& now)
{
    const QString text = timeText(now);
    // The digits are tabular, so a new width is worked out when the number of characters changes,
    // as from "9:59" to "10:00". The new text is measured, because clock_ still holds the old one
    // until rollTo.
    if (text.size() != clock_.text().size()) {
        clockFace_->setMinimumWidth(static_cast<int>(std::ceil(tabularDigits::width(clockFont(), text))) + 2);
    }
    clock_.rollTo(text, contentSpring());
}

bool HeaderRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == clockFace_ && event->type() == QEvent::Paint) {
        paintClock(clockFace_);
        // Returning true ends the handling of this paint event, so nothing else draws on the face.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HeaderRow::paintClock(QWidget* face)
{
    QPainter painter(face);
    painter.setRenderHint(QPainter::Antialiasing);
    clock_.paint(painter, face->rect(), Qt::AlignLeft, clockFont(), white(0.85));
}

} // namespace quorvel
