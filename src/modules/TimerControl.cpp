/*
 * Paints a round button from two independent animated values: one follows the pointer, the other
 * runs from 0 to 1 after a symbol change. Both only request repaints as they advance, and
 * paintLabel derives opacity, size and the cross-fade from their current values. A click calls the
 * action given at construction, if there is one.
 */
#include "modules/TimerControl.h"

#include "design/AccessibilityPreferences.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolPainter.h"
#include "modules/RestingInk.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {
constexpr double kHoverScale = 1.06;
constexpr double kSwapResponse = 0.2;
} // namespace

TimerControl::TimerControl(const QString& symbol, bool prominent, std::function<void()> action, QWidget* parent)
    : PressableButton(parent)
    , symbol_(symbol)
    , prominent_(prominent)
    , hover_(0)
    , swap_(1)
{
    hover_.setOnFrame([this] { update(); });
    swap_.setOnFrame([this] { update(); });
    const int side = qCeil(frameSide(prominent));
    setFixedSize(side, side);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

double TimerControl::circleOpacity(bool prominent, bool hovering)
{
    if (prominent)
        return hovering ? 0.20 : 0.13;
    return hovering ? 0.13 : 0.06;
}

void TimerControl::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    // A change during a running fade starts over with the current symbol as the outgoing one; the
    // symbol before it disappears at once.
    previousSymbol_ = symbol_;
    symbol_ = symbol;
    // Without the jump to 0, a finished swap would already stand at 1 and nothing would fade.
    swap_.jumpTo(0);
    swap_.animateTo(1, Animation::spring(scaled(kSwapResponse), 1.0));
}

void TimerControl::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void TimerControl::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void TimerControl::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void TimerControl::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    const double rest = circleOpacity(prominent_, false);
    QPainterPath circle;
    circle.addEllipse(bounds); // the outline Qt fills for drawEllipse
    fillResting(painter, circle, white(rest + (circleOpacity(prominent_, true) - rest) * t));

    const bool reduceMotion = AccessibilityPreferences::shared().reduceMotion();
    // Only the symbol grows, from 13 to 13.78 points on the prominent control; the circle keeps
    // its bounds.
    const double scale = reduceMotion ? 1 : 1 + (kHoverScale - 1) * t;
    const double side = symbolSize(prominent_) * scale;
    const QRectF box(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    const QColor colour = white(0.85 + 0.15 * t);
    const double swap = std::clamp(swap_.value(), 0.0, 1.0);
    const double base = painter.opacity();
    if (swap < 1 && !previousSymbol_.isEmpty()) {
        // Multiplies into the painter's own opacity so an outer fade still holds: at swap = 0.25
        // the old symbol has 0.75 of it and the new one 0.25.
        painter.setOpacity(base * (1 - swap));
        drawSymbol(painter, box, previousSymbol_, colour);
    }
    painter.setOpacity(base * swap);
    drawSymbol(painter, box, symbol_, colour);
    painter.setOpacity(base);
}

} // namespace quorvel
