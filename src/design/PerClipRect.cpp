#include "design/PerClipRect.h"

#include <QPaintEngine>
#include <QPainter>

namespace quorvel {

void drawPerClipRect(QPainter& painter, const std::function<void()>& draw)
{
    const QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    if (clip.rectCount() <= 1) {
        draw();
        return;
    }
    // The system clip is in device pixels; the painter's clip in its logical coordinates.
    const QTransform transform = painter.transform();
    const double ratio = painter.device()->devicePixelRatioF();
    for (const QRect& rect : clip) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio), Qt::IntersectClip);
        painter.setTransform(transform);
        draw();
        painter.restore();
    }
}

} // namespace quorvel
