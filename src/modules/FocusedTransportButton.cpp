/*
 * Draws a round button whose circle and symbol follow one hover value between 0 and 1. Entering
 * and leaving animate that value, each frame asks for a repaint, and paintLabel() derives the
 * circle's opacity and the symbol's size and brightness from it.
 */
#include "modules/FocusedTransportButton.h"

#include "design/AccessibilityPreferences.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

FocusedTransportButton::FocusedTransportButton(const QString& symbol, double size, bool prominent, QWidget* parent)
    : PressableButton(parent)
    , glyph_(symbol)
    , size_(size)
    , prominent_(prominent)
    , hover_(0)
{
    glyph_.setOnFrame([this] { update(); });
    hover_.setOnFrame([this] { update(); });
    setFixedSize(frameSide(prominent), frameSide(prominent));
}

double FocusedTransportButton::circleOpacity(bool prominent, bool hovering)
{
    if (prominent)
        return hovering ? 0.20 : 0.13;
    return hovering ? 0.13 : 0;
}

void FocusedTransportButton::setSymbol(const QString& symbol)
{
    glyph_.replaceWith(symbol);
}

bool FocusedTransportButton::hitButton(const QPoint& pos) const
{
    // Only the circle takes clicks, not the square's corners: with a side of 30, the point (2, 2)
    // is about 18 from the centre, beyond the radius of 15.
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    return circle.contains(pos);
}

void FocusedTransportButton::setHovering(bool hovering)
{
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void FocusedTransportButton::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void FocusedTransportButton::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void FocusedTransportButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    const double rest = circleOpacity(prominent_, false);
    // Blends from rest to hovered: a prominent button halfway there has 0.13 + 0.07 * 0.5 = 0.165.
    // Others start from 0 and draw no circle at rest.
    const double circle = rest + (circleOpacity(prominent_, true) - rest) * t;
    if (circle > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(circle));
        painter.drawEllipse(bounds);
    }
    const bool reduceMotion = AccessibilityPreferences::shared().reduceMotion();
    // With reduced motion the symbol keeps its size and only brightens; otherwise a size of 18
    // grows to 19.08 under the pointer.
    const double side = size_ * (reduceMotion ? 1 : 1 + (hoverScale - 1) * t);
    const QRectF box(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    glyph_.paint(painter, box, white(0.88 + 0.12 * t));
}

} // namespace quorvel
