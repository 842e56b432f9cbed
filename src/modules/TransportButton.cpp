/*
 * Paints a media symbol over a circle that lights up under the pointer, and limits clicks to that
 * circle. Enter and leave events set targets for the light and the scale, setSymbol passes the new
 * symbol to glyph_, and each animation frame from the three asks for a repaint.
 */
#include "modules/TransportButton.h"

#include "design/HoverLift.h"
#include "design/NotchColors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel {

namespace {
constexpr double kGlyphPerSize = 1.25;
} // namespace

TransportButton::TransportButton(const QString& symbol, double size, QWidget* parent)
    : PressableButton(parent)
    , glyph_(symbol)
    , size_(size)
    , scale_(1)
{
    setFixedSize(side, side);
    const auto repaint = [this] { update(); };
    glyph_.setOnFrame(repaint);
    hover_.setOnFrame(repaint);
    scale_.setOnFrame(repaint);
}

void TransportButton::setSymbol(const QString& symbol)
{
    glyph_.replaceWith(symbol);
}

void TransportButton::setHovering(bool hovering)
{
    const bool reduced = reduceMotion();
    const Animation change = HoverLift::animation(reduced);
    hover_.animateTo(hovering ? 1 : 0, change);
    // Under reduced motion the scale's target stays 1, while the circle and the glyph still
    // brighten.
    scale_.animateTo(hovering && !reduced ? hoverScale : 1, change);
}

void TransportButton::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void TransportButton::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

bool TransportButton::hitButton(const QPoint& pos) const
{
    // The corners of the square widget don't take clicks: a corner lies about 19 points from the
    // centre, and the circle's radius is 13.5.
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    return circle.contains(pos);
}

void TransportButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double hover = std::clamp(hover_.value(), 0.0, 1.0);
    if (hover > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(white(0.12 * hover));
        painter.drawEllipse(bounds);
    }
    const QPointF c = bounds.center();
    // Scales about the centre instead of the top-left corner. The circle is already drawn, so only
    // the glyph grows.
    painter.translate(c);
    painter.scale(scale_.value(), scale_.value());
    painter.translate(-c);
    const double glyph = size_ * kGlyphPerSize;
    glyph_.paint(painter, QRectF(c.x() - glyph / 2, c.y() - glyph / 2, glyph, glyph), white(0.85 + 0.15 * hover));
}

} // namespace quorvel
