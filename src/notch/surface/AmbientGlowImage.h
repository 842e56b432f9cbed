#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <functional>

class QPainter;
class QPainterPath;

namespace quorvel {

// The ambient glow's strokes drawn once into an image of device pixels, then blended onto the view
// where they can show. Qt's raster engine hands a translucent stroke of many rows to its thread pool
// in hundreds of pieces; here all the strokes are drawn as one task on that pool, where each is blended
// inline. Over a clear target (a translucent window's backing store) the image blended once gives the
// very pixels the strokes give one after another. The outline runs straight down both sides, so the
// rows between its top and its corners are all alike: only a few of them are stroked, the rest copied.
class AmbientGlowImage {
public:
    using Strokes = std::function<void(QPainter& painter, const QPainterPath& outline)>;

    // Draws `strokes` of `outline` (the notch's edge as NotchEdgeShape makes it: from the top right
    // corner down, round the bottom and up to the top left) as they would land on `target`'s device,
    // within the bounds of what it repaints. No stroke reaches further than `reach` from the outline.
    void render(const QPainter& target, const QPainterPath& outline, double reach, const Strokes& strokes);
    // Blends what the last render drew onto `painter`'s device.
    void draw(QPainter& painter) const;
    void clear();

private:
    QImage canvas_; // grows to the largest area drawn and stays, so a frame need not map new memory
    QPoint origin_; // where the canvas's top left pixel lies on the device
    QRegion inked_; // the device pixels the strokes can touch: cleared, drawn and blended
};

} // namespace quorvel
