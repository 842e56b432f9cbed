/*
 * Each call draws directly under a scaling transform and goes through the shared InkCache
 * otherwise.
 */
#include "modules/RestingInk.h"

#include "design/InkCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace quorvel {

void fillResting(QPainter& painter, const QPainterPath& shape, const QColor& color)
{
    // QTransform::isScaling is also true under rotation; a plain translation still takes the
    // cached path.
    if (painter.worldTransform().isScaling())
        painter.fillPath(shape, color);
    else
        InkCache::shared().fillPath(painter, shape, color);
}

void strokeResting(QPainter& painter, const QPainterPath& shape, const QPen& pen)
{
    if (painter.worldTransform().isScaling())
        painter.strokePath(shape, pen);
    else
        InkCache::shared().strokePath(painter, shape, pen);
}

} // namespace quorvel
