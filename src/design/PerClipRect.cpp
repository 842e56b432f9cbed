#include "design/PerClipRect.h"

#include <QPaintEngine>
#include <QPainter>

namespace quorvel {

void drawPerClipRect(QPainter& painter, const std::function<void()>& draw, const QRegion* within)
{
    QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (within)
        clip = clip.isEmpty() ? *within : clip & *within;
    if (!within && clip.rectCount() <= 1) {
        draw();
        return;
    }
    // The clip rectangles are in device pixels, the painter's clip in its logical coordinates: set
    // under the painter's base transform, they map back to exactly those pixels.
    const QTransform transform = painter.transform();
    for (const QRect& rect : clip) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(painter.deviceTransform().inverted().mapRect(QRectF(rect)), Qt::IntersectClip);
        painter.setTransform(transform);
        draw();
        painter.restore();
    }
}

} // namespace quorvel
