#pragma once

#include "design/AnimatedSymbol.h"
#include "design/AnimatedValue.h"
#include "design/PressableButton.h"

namespace quorvel {

// A round media control: the symbol on a 27 point circle that lights up under the pointer, where
// the symbol also grows a little (not under Reduce Motion). A new symbol swaps with the replace effect.
class TransportButton : public PressableButton {
    Q_OBJECT
public:
    static constexpr int side = 27;
    static constexpr double hoverScale = 1.08;

    TransportButton(const QString& symbol, double size, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    const QString& symbol() const { return glyph_.name(); }
    double symbolScale() const { return scale_.value(); }

    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);

    AnimatedSymbol glyph_;
    double size_;
    AnimatedValue hover_;
    AnimatedValue scale_;
};

} // namespace quorvel
