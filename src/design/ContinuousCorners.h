#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace quorvel::continuousCorners {

// A rounded corner whose curvature grows smoothly from zero where it leaves a straight edge, so the
// edge flows into the curve without the visible kink of a circular arc. Each corner is two cubic
// segments mirrored about the corner's diagonal; it reaches `extentFactor` times the radius along
// each edge and passes the diagonal where a circular arc of the same radius would.
inline constexpr double extentFactor = 1.528;

// How far along each edge a corner of `radius` reaches.
double extent(double radius);

// Appends a corner to `path`, whose current point must lie `extent(radius)` before `corner` on the
// incoming edge. `in` is the unit direction of travel along the incoming edge, `out` along the
// outgoing one; the path ends `extent(radius)` after the corner on the outgoing edge.
void appendCorner(QPainterPath& path, const QPointF& corner, const QPointF& in, const QPointF& out, double radius);

// A closed rounded rectangle with continuous corners. The radius is limited to half the shorter side;
// where the longer reach of continuous corners does not fit, the corners are circular arcs instead.
QPainterPath roundedRect(const QRectF& rect, double radius);

// A capsule: semicircular ends along the shorter side.
QPainterPath capsule(const QRectF& rect);

} // namespace quorvel::continuousCorners
