#pragma once

class QColor;
class QPainter;
class QPainterPath;
class QPen;

namespace quorvel {

// A button's translucent shape, drawn as painter.fillPath / painter.strokePath would: through InkCache
// while the painter does not scale it, since a translucent fill of many spans would go to Qt's thread
// pool. A scaled shape is one a press (or a lift) changes on every frame; it is drawn directly rather
// than filling the cache with its frames.
void fillResting(QPainter& painter, const QPainterPath& shape, const QColor& color);
void strokeResting(QPainter& painter, const QPainterPath& shape, const QPen& pen);

} // namespace quorvel
