#pragma once

#include <functional>

class QPainter;
class QPainterPath;
class QRectF;

namespace quorvel {

// Draws the pictures `draw` paints over `frame` (the painter's coordinates) cut to the rounded
// rectangle of `radius` on `frame` and, given `within`, to that outline too, as the painter would draw
// them under those outlines as clips, with its transform and opacity. Under clip outlines Qt blends a
// scaled picture span by span on its thread pool; here the pictures are composed in an image, drawn in
// bands of rows short enough to stay on this thread, cut, and copied. `draw` runs once for each band,
// on a painter that antialiases and smooths pictures.
void drawRoundedPicture(QPainter& painter, const QRectF& frame, double radius, const QPainterPath* within,
                        const std::function<void(QPainter&)>& draw);

} // namespace quorvel
