/*
 * Splits painting into device-pixel rectangles and runs the draw call once under each.
 * `deviceReach` yields the areas that callers combine into `within`, `drawPerClipRect` intersects
 * them with the system clip, and `rowBands` cuts the result when the picture would be blended by
 * spans.
 */
#include "design/PerClipRect.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace quorvel {

void drawDevicePixels(QPainter& painter, const QImage& image, const QPoint& at, const QRegion& within)
{
    painter.save();
    painter.resetTransform();
    // Cancels the base transform left after the reset, so `at` counts device pixels. With
    // smoothing off as well, `drawPerClipRect` keeps its rectangles whole.
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawPerClipRect(painter, [&] { painter.drawImage(QPointF(at), image); }, &within);
    painter.restore();
}

QRect deviceReach(const QPainter& painter, const QRectF& rect)
{
    return painter.deviceTransform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QList<QRect> rowBands(const QRect& rect, int rows)
{
    if (rect.height() <= rows)
        return {rect};
    // 150 rows in bands of 64 give 64, 64 and 22; QRect's bottom is inclusive, hence the + 1.
    QList<QRect> result;
    for (int top = rect.top(); top <= rect.bottom(); top += rows)
        result.append(QRect(rect.left(), top, rect.width(), std::min(rows, rect.bottom() + 1 - top)));
    return result;
}

void drawPerClipRect(QPainter& painter, const std::function<void()>& draw, const QRegion* within)
{
    QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    // An empty system clip means unclipped, so `within` then stands alone. If the two don't meet,
    // the loop below draws nothing.
    if (within)
        clip = clip.isEmpty() ? *within : clip & *within;
    const bool bySpans = painter.deviceTransform().type() > QTransform::TxTranslate
        || painter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (!within && (clip.isEmpty() || (!bySpans && clip.rectCount() <= 1))) {
        draw();
        return;
    }
    // The clip rectangles are in device pixels, the painter's clip in its logical coordinates: set
    // under the painter's base transform, they map back to exactly those pixels.
    const QTransform transform = painter.transform();
    for (const QRect& clipRect : clip) {
        for (const QRect& rect : bySpans ? rowBands(clipRect) : QList<QRect>{clipRect}) {
            painter.save();
            painter.resetTransform();
            painter.setClipRect(painter.deviceTransform().inverted().mapRect(QRectF(rect)), Qt::IntersectClip);
            painter.setTransform(transform);
            draw();
            painter.restore();
        }
    }
}

} // namespace quorvel
