#include "design/PerClipRect.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {
// A scaled or smoothly sampled picture is blended as one span per row, and the raster engine hands a
// call of 96 spans or more to its thread pool: drawn in bands of fewer rows, it stays on this thread.
constexpr int kRowsPerSpanDraw = 64;

} // namespace

void drawDevicePixels(QPainter& painter, const QImage& image, const QPoint& at, const QRegion& within)
{
    painter.save();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    drawPerClipRect(painter, [&] { painter.drawImage(QPointF(at), image); }, &within);
    painter.restore();
}

QRect deviceReach(const QPainter& painter, const QRectF& rect)
{
    return painter.deviceTransform().mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QList<QRect> rowBands(const QRect& rect)
{
    if (rect.height() <= kRowsPerSpanDraw)
        return {rect};
    QList<QRect> result;
    for (int top = rect.top(); top <= rect.bottom(); top += kRowsPerSpanDraw)
        result.append(QRect(rect.left(), top, rect.width(), std::min(kRowsPerSpanDraw, rect.bottom() + 1 - top)));
    return result;
}

void drawPerClipRect(QPainter& painter, const std::function<void()>& draw, const QRegion* within)
{
    QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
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
