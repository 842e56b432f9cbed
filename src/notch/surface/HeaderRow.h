#pragma once

#include "design/AnimatedValue.h"
#include "design/MinuteTimeline.h"
#include "design/NumericText.h"
#include "modules/BatteryView.h"
#include "notch/PanelModels.h"
#include "design/SymbolButton.h"
#include "notch/surface/WeatherPill.h"

#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QHBoxLayout;

namespace quorvel {

class CaffeineButton;

// The top line of the expanded panel in both layouts. Normally the clock row: the time, then the
// weather pill, the battery pill, the output button (with two or more devices), keep-awake and
// settings. The output button and the weather pill swap the whole line for the output chooser or the
// forecast; their close buttons bring the clock row back. Built afresh each time the panel opens, so
// the panel always opens on the clock row.
class HeaderRow : public QWidget {
    Q_OBJECT
public:
    enum class Mode { clock, output, forecast };

    static constexpr int spacing = 12;

    HeaderRow(const PanelModels& models, QWidget* parent = nullptr);
    ~HeaderRow() override;

    Mode mode() const { return mode_; }
    // Brings the clock row back, animated; the close action of the two replacement rows.
    void close();

    // The clock's text for `time`: hour and minute, with the AM/PM marker where the locale uses one.
    static QString timeText(const QDateTime& time, const QLocale& locale = QLocale());
    // The output button's symbol and help text for the current output's name (none: no current one).
    static QString outputSymbol(const std::optional<QString>& currentName);
    static QString outputHelp(const std::optional<QString>& currentName);
    static bool showsOutputButton(qsizetype deviceCount) { return deviceCount >= 2; }

    // The parts, for the views' tests; absent while not shown.
    WeatherPill* weatherPill() const { return pill_; }
    BatteryView* batteryView() const { return battery_; }
    SymbolButton* outputButton() const { return output_; }
    CaffeineButton* caffeineButton() const { return caffeine_; }
    SymbolButton* settingsButton() const { return settings_; }
    QWidget* clockRow() const;
    QWidget* modeRow(Mode mode) const;
    const NumericText& clockText() const { return clock_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The line swapped to one of another height: the container lays the header out again.
    void sizeHintChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SwappedRow;

    void buildClockRow();
    void followPreferences();
    void placeOptionalParts();
    void followOutputs();
    void setMode(Mode mode);
    std::unique_ptr<SwappedRow> makeRow(Mode mode);
    void placeRows();
    void minuteChanged(const QDateTime& now);
    void paintClock(QWidget* face);

    PanelModels models_;
    Mode mode_ = Mode::clock;
    std::vector<std::unique_ptr<SwappedRow>> rows_;
    QWidget* clockFace_ = nullptr;
    QHBoxLayout* clockLayout_ = nullptr;
    QPointer<WeatherPill> pill_;
    QPointer<BatteryView> battery_;
    QPointer<SymbolButton> output_;
    CaffeineButton* caffeine_ = nullptr;
    SymbolButton* settings_ = nullptr;
    NumericText clock_;
    MinuteTimeline minutes_;
};

} // namespace quorvel
