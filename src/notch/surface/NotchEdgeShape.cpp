#include "notch/surface/NotchEdgeShape.h"

#include "notch/surface/NotchShape.h"

namespace quorvel {

QPainterPath NotchEdgeShape::path(const QRectF& rect) const
{
    const double radius = NotchShape::effectiveRadius(cornerRadius_, rect.size());
    const double d = 2 * radius;
    QPainterPath path;
    path.moveTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - radius);
    // Qt's angles turn counter-clockwise on screen; the right side to the bottom is a clockwise turn.
    path.arcTo(QRectF(rect.right() - d, rect.bottom() - d, d, d), 0, -90);
    path.lineTo(rect.left() + radius, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - d, d, d), -90, -90);
    path.lineTo(rect.topLeft());
    return path;
}

} // namespace quorvel
