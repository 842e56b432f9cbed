#pragma once

#include <QRegion>

#include <functional>

class QImage;
class QPainter;

namespace quorvel {

// Runs `draw` once for each rectangle of the painter's system clip, clipped to it. Qt's raster engine
// blends a scaled or faded picture under a clip of many rectangles span by span on its thread pool;
// under a single rectangle it copies it directly, so a picture drawn through this costs only its area.
// A scaled or smoothly sampled picture is still blended by spans: its rectangles are cut into bands
// short enough to stay on this thread. With `within` (device pixels) only the rectangles of the system
// clip's part inside it are drawn.
void drawPerClipRect(QPainter& painter, const std::function<void()>& draw, const QRegion* within = nullptr);

// Draws `image` unscaled with its top left pixel on device pixel `at`, within `within` (device pixels),
// one rectangle of the painter's clip at a time: each piece Qt blends directly, on this thread. The
// painter's opacity applies.
void drawDevicePixels(QPainter& painter, const QImage& image, const QPoint& at, const QRegion& within);

// The device pixels a picture drawn over `rect` (the painter's coordinates) can touch: its bounds on the
// device and a pixel more on each side, as far as smooth sampling reaches. What `within` is made of.
QRect deviceReach(const QPainter& painter, const QRectF& rect);

// A scaled or smoothly sampled picture is blended as one span per row, and the raster engine hands a
// call of 96 spans or more to its thread pool: bands of this many rows stay on this thread.
inline constexpr int rowsPerSpanDraw = 64;

// `rect` cut into bands of at most `rows` rows.
QList<QRect> rowBands(const QRect& rect, int rows = rowsPerSpanDraw);

} // namespace quorvel
