#pragma once

#include "design/AnimatedSymbol.h"
#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

namespace quorvel {

// A media control of the one-at-a-time layout: larger than the columns' buttons, the middle one
// (play or pause) prominent with a faint circle even at rest.
class FocusedTransportButton : public PressableButton {
    Q_OBJECT
public:
    static constexpr double hoverScale = 1.06;

    FocusedTransportButton(const QString& symbol, double size, bool prominent, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return glyph_.name(); }
    bool isProminent() const { return prominent_; }
    static int frameSide(bool prominent) { return prominent ? 34 : 30; }
    static double circleOpacity(bool prominent, bool hovering);

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    AnimatedSymbol glyph_;
    double size_;
    bool prominent_;
    AnimatedValue hover_;
};

} // namespace quorvel
