#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRegion>

class QPainter;

namespace quorvel {

// A picture that knows where it is transparent. Most of a panel part's picture is: text and symbols
// over the black drawn beneath. Drawn scaled or faded, every pixel of a picture is blended however
// clear it is, so this one draws only the areas that hold something, each clipped to a rectangle of the
// painter's clip (see PerClipRect): the same pixels, for the cost of its ink.
class SparsePicture {
public:
    SparsePicture() = default;
    explicit SparsePicture(QPixmap pixmap);

    bool isNull() const { return pixmap_.isNull(); }
    const QPixmap& pixmap() const { return pixmap_; }
    // Every pixel of the picture outside this region (in the picture's own pixels) is transparent.
    const QRegion& inked() const { return inked_; }

    // As painter.drawPixmap(topLeft, pixmap()) under the painter's transform and opacity, skipping
    // what is transparent.
    void draw(QPainter& painter, const QPointF& topLeft) const;

    // The tiles of `image` that hold a pixel that is not fully transparent, nearby ones joined.
    static QRegion inkedTiles(const QImage& image);

private:
    // The inked region where the painter's transform puts it, in device pixels, with a pixel's margin
    // for smooth sampling and rounding.
    QRegion deviceArea(const QPainter& painter, const QPointF& topLeft) const;

    QPixmap pixmap_;
    QRegion inked_;
};

} // namespace quorvel
