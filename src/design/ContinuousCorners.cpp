#include "design/ContinuousCorners.h"

#include <algorithm>

namespace quorvel::continuousCorners {

namespace {
// Control points of one half, as distances from the corner in units of the radius. The half leaves
// the edge with zero curvature (its first three points lie on the edge) and reaches the diagonal at
// `diagonal` with curvature 1 / radius; the mirrored half continues with the same curvature.
constexpr double kFirstControl = 0.950;
constexpr double kSecondControl = 0.586;
constexpr double kDiagonal = 0.2929;
} // namespace

double extent(double radius)
{
    return extentFactor * radius;
}

void appendCorner(QPainterPath& path, const QPointF& corner, const QPointF& in, const QPointF& out, double radius)
{
    const QPointF middle = corner - in * (kDiagonal * radius) + out * (kDiagonal * radius);
    path.cubicTo(corner - in * (kFirstControl * radius), corner - in * (kSecondControl * radius), middle);
    path.cubicTo(corner + out * (kSecondControl * radius), corner + out * (kFirstControl * radius),
                 corner + out * extent(radius));
}

QPainterPath roundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    const double reach = extent(r);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    if (2 * reach > rect.width() || 2 * reach > rect.height()) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const QPointF right(1, 0), down(0, 1), left(-1, 0), up(0, -1);
    path.moveTo(rect.left() + reach, rect.top());
    path.lineTo(rect.right() - reach, rect.top());
    appendCorner(path, rect.topRight(), right, down, r);
    path.lineTo(rect.right(), rect.bottom() - reach);
    appendCorner(path, rect.bottomRight(), down, left, r);
    path.lineTo(rect.left() + reach, rect.bottom());
    appendCorner(path, rect.bottomLeft(), left, up, r);
    path.lineTo(rect.left(), rect.top() + reach);
    appendCorner(path, rect.topLeft(), up, right, r);
    path.closeSubpath();
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    const double r = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace quorvel::continuousCorners
