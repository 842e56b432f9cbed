#pragma once

#include "design/AnimatedValue.h"
#include "design/LoopingValue.h"
#include "design/NumericText.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace quorvel {

class BatteryMonitor;

// The header's battery pill: a battery glyph filled to the charge level in the colour of its state,
// the percentage, and while charging a bolt and a light sweeping across the fill. Draws nothing (and
// takes no room) when no power source can be read.
class BatteryView : public QWidget {
    Q_OBJECT
public:
    static constexpr double glyphWidth = 28;
    static constexpr double glyphHeight = 13;
    static constexpr double lowLevel = 0.2;
    static inline const QColor green = QColor(0x34, 0xC7, 0x59);
    static inline const QColor red = QColor(0xFF, 0x3B, 0x30);

    explicit BatteryView(BatteryMonitor& battery, QWidget* parent = nullptr);

    // The level as a whole percentage, halves rounded away from zero.
    static int percent(double level);
    static QColor fillColor(double level, bool isCharging, bool isPluggedIn);
    // The width of the fill inside a glyph `glyphWidth` wide.
    static double fillWidth(double glyphWidth, double level);

    QSize sizeHint() const override;
    bool sweepRunning() const { return sweep_.isRunning(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void levelChanged();
    void chargingChanged();
    void followSweep();
    void paintGlyph(QPainter& painter, const QRectF& glyph) const;
    void paintSweep(QPainter& painter, const QRectF& fill) const;

    QPointer<BatteryMonitor> battery_;
    AnimatedValue level_;
    AnimatedValue boltPresence_;
    LoopingValue sweep_;
    NumericText percentText_;
};

} // namespace quorvel
