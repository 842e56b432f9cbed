/*
 * Builds the closed outline of a rectangle with square top corners and rounded bottom ones. The
 * radius is first limited to what the rectangle can hold; the bottom is then drawn square, with
 * quarter circles, or with continuous corners where their longer reach fits.
 */
#include "notch/surface/NotchShape.h"

#include "design/ContinuousCorners.h"

#include <algorithm>

namespace quorvel {

double NotchShape::effectiveRadius(double cornerRadius, const QSizeF& size)
{
    // A radius of 26 becomes 16 in a 240 x 32 rectangle and 10 in a 20 x 32 one. A negative radius
    // or size ends as 0, which path() draws as square corners.
    const double limitedByHeight = std::min(cornerRadius, size.height() / 2);
    return std::max(0.0, std::min(size.width() / 2, limitedByHeight));
}

QPainterPath NotchShape::path(const QRectF& rect) const
{
    const double radius = effectiveRadius(cornerRadius_, rect.size());
    const double reach = continuousCorners::extent(radius);
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    if (radius <= 0) {
        path.lineTo(rect.bottomRight());
        path.lineTo(rect.bottomLeft());
    } else if (reach > rect.height() || 2 * reach > rect.width()) {
        // Too small a rectangle for the longer reach of continuous corners: plain quarter circles.
        const double d = 2 * radius;
        path.lineTo(rect.right(), rect.bottom() - radius);
        path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
        path.lineTo(rect.left() + radius, rect.bottom());
        path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), -90, -90);
    } else {
        path.lineTo(rect.right(), rect.bottom() - reach);
        continuousCorners::appendCorner(path, rect.bottomRight(), QPointF(0, 1), QPointF(-1, 0), radius);
        path.lineTo(rect.left() + reach, rect.bottom());
        continuousCorners::appendCorner(path, rect.bottomLeft(), QPointF(-1, 0), QPointF(0, -1), radius);
    }
    path.closeSubpath();
    return path;
}

} // namespace quorvel
