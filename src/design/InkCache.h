#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QRgba64>

#include <functional>
#include <list>

class QPainter;
class QPainterPath;
class QPen;
class QRectF;

namespace quorvel {

// Ink that looks the same from frame to frame (a symbol, a placeholder's tile, a dashed outline) is
// drawn once into an image at the painter's device scale and placement within the pixel, and copied
// from then on. Qt's raster engine hands a translucent fill of 96 spans or more to its global thread
// pool and waits for it; an image copied under rectangle clips stays on the painting thread, and costs
// less than rasterising the outline again. The copy blends as the fill does (the ink's colour scaled
// by its coverage, over what lies below), so the pixels are the same.
//
// Each outline's coverage is kept with the inks of the last two colours made from it, so a colour or
// opacity that changes from frame to frame (a breathing symbol) only lays the new colour over the
// coverage, and two that take turns (a hovered row among resting ones) are both copied; the largest
// ink is kept alone. Only the tiles of the image that hold ink are coloured and copied (an outline's
// inside is left alone). Where a copy would not blend as the painter fills (another paint engine or
// composition mode, a clip of the painter's own, a rotated or mirrored transform, a pen Qt draws pixel
// by pixel), the ink is drawn directly. Outlines are kept newest first, within a number of them and a
// budget of bytes; main thread only.
class InkCache {
public:
    explicit InkCache(qsizetype budgetBytes);

    // The one the views draw through.
    static InkCache& shared();

    // As painter.fillPath(path, color).
    void fillPath(QPainter& painter, const QPainterPath& path, const QColor& color);
    // As painter.strokePath(path, pen), for a pen of one colour.
    void strokePath(QPainter& painter, const QPainterPath& path, const QPen& pen);

    // What the kept images take.
    qsizetype heldBytes() const { return heldBytes_; }

private:
    // What decides the coverage: the outline, how it is drawn, and where it falls within the device's
    // pixel grid. Compared bit for bit, so a hit gives the very coverage the outline would make now.
    struct Key {
        QByteArray geometry;
        double scaleX, scaleY, offsetX, offsetY;
        bool antialiased;
        bool operator==(const Key&) const = default;
    };
    struct Ink {
        QImage image; // the coverage in this colour and opacity
        QRgba64 color;
        double opacity;
    };
    struct Entry {
        size_t hash;
        Key key;
        QImage coverage;     // the outline in opaque white; not kept beside the ink of the largest
        QRegion inked;       // the tiles of the images that hold any ink
        std::list<Ink> inks; // newest first
    };

    static QImage coverageOf(const Key& key, const QSize& size, const std::function<void(QPainter&)>& drawWhite);

    void draw(QPainter& painter, const QRectF& bounds, QByteArray geometry, const QColor& color,
              const std::function<void(QPainter&)>& drawWhite, const std::function<void()>& drawDirectly);
    Entry& entryFor(Key key, const QSize& size, const std::function<void(QPainter&)>& drawWhite);
    const QImage& inkFor(Entry& entry, const QColor& color, double opacity, qsizetype imageBytes,
                         const std::function<void(QPainter&)>& drawWhite);
    void trim();

    qsizetype budgetBytes_;
    qsizetype heldBytes_ = 0;
    std::list<Entry> entries_;
};

} // namespace quorvel
