#pragma once

#include "design/AnimatedSymbol.h"
#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

#include <QColor>
#include <QPointer>

namespace quorvel {

class CaffeineController;

// The clock row's keep-awake switch: a cup, filled and in the accent colour while the computer is
// kept awake, dimmed white otherwise; it brightens and grows a little under the pointer.
class CaffeineButton : public PressableButton {
    Q_OBJECT
public:
    static constexpr double hoverScale = 1.12;
    static constexpr double restOpacity = 0.55;

    CaffeineButton(CaffeineController& caffeine, const QColor& accent, QWidget* parent = nullptr);

    static QString symbolName(bool active);
    static QString helpText(bool active);
    // The cup's colour: the accent while active, else white brightening from 55 % with `hover` (0 to 1).
    static QColor symbolColor(bool active, const QColor& accent, double hover);

    void setAccent(const QColor& accent);
    QSize sizeHint() const override;
    double symbolScale() const { return scale_.value(); }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void activeChanged(bool active);
    void setHovering(bool hovering);

    QPointer<CaffeineController> caffeine_;
    QColor accent_;
    AnimatedSymbol glyph_;
    AnimatedValue hover_;
    AnimatedValue scale_;
};

} // namespace quorvel
