#include "design/InkCache.h"

#include "design/PerClipRect.h"
#include "design/SparsePicture.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel {

namespace {

// The symbols and outlines of every view, at both scales, fit many times over.
constexpr qsizetype kSharedBudgetBytes = 4 * 1024 * 1024;
// Outlines are found by going through them: a few hundred are found quickly and hold every view's ink.
constexpr std::size_t kMostOutlines = 256;
// The colours kept of one outline.
constexpr qsizetype kInksPerOutline = 2;

template <typename T>
void append(QByteArray& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray outlineBytes(const QPainterPath& path)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(path.elementCount() * (2 * sizeof(double) + sizeof(int)) + sizeof(int)));
    append(bytes, static_cast<int>(path.fillRule()));
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        append(bytes, static_cast<int>(element.type));
        append(bytes, element.x);
        append(bytes, element.y);
    }
    return bytes;
}

QByteArray penBytes(const QPen& pen)
{
    QByteArray bytes;
    append(bytes, pen.widthF());
    append(bytes, static_cast<int>(pen.style()));
    append(bytes, static_cast<int>(pen.capStyle()));
    append(bytes, static_cast<int>(pen.joinStyle()));
    append(bytes, pen.miterLimit());
    append(bytes, pen.isCosmetic());
    if (pen.style() != Qt::SolidLine) {
        append(bytes, pen.dashOffset());
        for (qreal dash : pen.dashPattern())
            append(bytes, dash);
    }
    return bytes;
}

// Whether an image of the ink, copied, blends as the painter would fill it.
bool reproducible(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping())
        return false;
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
}

// `coverage` copied into `into`'s pixels where it has the size (a colour changing on every frame needs
// no new image).
QImage copied(const QImage& coverage, QImage into)
{
    if (into.size() != coverage.size())
        into = QImage(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    std::copy_n(coverage.constBits(), coverage.sizeInBytes(), into.bits());
    return into;
}

// The colour laid over the coverage `ink` holds, by rows of its inked tiles, faded by the opacity as
// the painter fades a fill's colour, scales the colour by that coverage as a translucent fill does.
void colour(QImage& ink, const QRegion& inked, const QColor& color, double opacity)
{
    QPainter painter(&ink);
    painter.setOpacity(opacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // By bands of rows: a translucent fill of many rows would go to Qt's thread pool.
    for (const QRect& tiles : inked) {
        for (const QRect& band : rowBands(tiles))
            painter.fillRect(band, color);
    }
}

// Copies the ink's inked tiles to device pixel `at`; it holds the painter's opacity already.
void copy(QPainter& painter, const QImage& ink, const QRegion& inked, const QPoint& at)
{
    const double opacity = painter.opacity();
    painter.setOpacity(1);
    drawDevicePixels(painter, ink, at, inked.translated(at));
    painter.setOpacity(opacity);
}

} // namespace

// The outline drawn in opaque white gives each pixel's coverage (an opaque fill never leaves this
// thread).
QImage InkCache::coverageOf(const Key& key, const QSize& size, const std::function<void(QPainter&)>& drawWhite)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, key.antialiased);
    painter.setTransform(QTransform(key.scaleX, 0, 0, key.scaleY, key.offsetX, key.offsetY));
    drawWhite(painter);
    return image;
}

InkCache::InkCache(qsizetype budgetBytes)
    : budgetBytes_(budgetBytes)
{
}

InkCache& InkCache::shared()
{
    static InkCache cache(kSharedBudgetBytes);
    return cache;
}

// Draws `bounds` (the ink's extent in the painter's coordinates) through the cache, or directly.
void InkCache::draw(QPainter& painter, const QRectF& bounds, QByteArray geometry, const QColor& color,
                    const std::function<void(QPainter&)>& drawWhite, const std::function<void()>& drawDirectly)
{
    if (!reproducible(painter) || bounds.isEmpty()) {
        drawDirectly();
        return;
    }
    const QTransform transform = painter.deviceTransform();
    const QRectF device = transform.mapRect(bounds);
    // A pixel's margin around the extent for antialiasing.
    const QPoint at(static_cast<int>(std::floor(device.left())) - 1, static_cast<int>(std::floor(device.top())) - 1);
    const QSize size(static_cast<int>(std::ceil(device.right())) + 1 - at.x(),
                     static_cast<int>(std::ceil(device.bottom())) + 1 - at.y());
    // Larger ink is drawn directly: it is rare, and its image would crowd out the rest.
    const qsizetype imageBytes = qsizetype(size.width()) * size.height() * 4;
    if (imageBytes > budgetBytes_ / 4) {
        drawDirectly();
        return;
    }
    Key key{std::move(geometry), transform.m11(), transform.m22(), transform.dx() - at.x(), transform.dy() - at.y(),
            painter.testRenderHint(QPainter::Antialiasing)};
    Entry& entry = entryFor(std::move(key), size, drawWhite);
    copy(painter, inkFor(entry, color, painter.opacity(), imageBytes, drawWhite), entry.inked, at);
    trim();
}

// The entry's ink in `color` at `opacity`, made if it has none. An outline keeps, within a quarter of
// the budget, its coverage and the inks of the last two colours, which may take turns (a hovered row
// among resting ones); the largest keeps one ink alone, and a new colour draws its outline again.
const QImage& InkCache::inkFor(Entry& entry, const QColor& color, double opacity, qsizetype imageBytes,
                               const std::function<void(QPainter&)>& drawWhite)
{
    const auto found = std::find_if(entry.inks.begin(), entry.inks.end(),
                                    [&](const Ink& ink) { return ink.color == color.rgba64() && ink.opacity == opacity; });
    if (found != entry.inks.end()) {
        entry.inks.splice(entry.inks.begin(), entry.inks, found);
        return entry.inks.front().image;
    }
    const qsizetype room = budgetBytes_ / 4 / imageBytes;
    const bool keepsCoverage = room >= 2;
    const std::size_t inks = std::clamp<qsizetype>(room - 1, 1, kInksPerOutline);
    QImage image;
    if (entry.inks.size() >= inks) {
        image = std::move(entry.inks.back().image);
        heldBytes_ -= image.sizeInBytes();
        entry.inks.pop_back();
    }
    if (entry.coverage.isNull()) {
        image = coverageOf(entry.key, image.size(), drawWhite); // the one ink kept gives way
    } else if (!keepsCoverage) {
        heldBytes_ -= entry.coverage.sizeInBytes();
        image = std::exchange(entry.coverage, QImage());
    } else {
        image = copied(entry.coverage, std::move(image));
    }
    colour(image, entry.inked, color, opacity);
    heldBytes_ += image.sizeInBytes();
    entry.inks.push_front({std::move(image), color.rgba64(), opacity});
    return entry.inks.front().image;
}

// The entry of `key`, moved to the front, or a new one with the outline's coverage.
InkCache::Entry& InkCache::entryFor(Key key, const QSize& size, const std::function<void(QPainter&)>& drawWhite)
{
    const size_t hash = qHashMulti(0, key.geometry, key.offsetX, key.offsetY, key.scaleX, key.scaleY);
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.hash == hash && e.key == key; });
    if (found != entries_.end()) {
        entries_.splice(entries_.begin(), entries_, found);
        return entries_.front();
    }
    QImage coverage = coverageOf(key, size, drawWhite);
    QRegion inked = SparsePicture::inkedTiles(coverage);
    heldBytes_ += coverage.sizeInBytes();
    entries_.push_front({hash, std::move(key), std::move(coverage), std::move(inked), {}});
    return entries_.front();
}

// Drops the oldest outlines beyond the budget (the newest, at most a quarter of it, stays).
void InkCache::trim()
{
    while (heldBytes_ > budgetBytes_ || entries_.size() > kMostOutlines) {
        heldBytes_ -= entries_.back().coverage.sizeInBytes();
        for (const Ink& ink : entries_.back().inks)
            heldBytes_ -= ink.image.sizeInBytes();
        entries_.pop_back();
    }
}

void InkCache::fillPath(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    draw(
        painter, path.controlPointRect(), outlineBytes(path), color,
        [&](QPainter& white) { white.fillPath(path, Qt::white); }, [&] { painter.fillPath(path, color); });
}

void InkCache::strokePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    const auto drawDirectly = [&] { painter.strokePath(path, pen); };
    // A miter reaches out at most half the width times the miter limit from the outline.
    const double reach = pen.widthF() / 2 * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0)
        + pen.widthF();
    // Qt draws a pen at most a device pixel wide pixel by pixel, where a translucent colour may land
    // twice on one pixel, which the coverage would not show. Under the window's clip those pixels are
    // blended in runs of up to 255, which go to the pool; under a clip rectangle of the painter's own
    // Qt writes them itself, with the same result where the pen has its full strength (a device
    // pixel wide, or a hairline).
    const QTransform transform = painter.deviceTransform();
    const double deviceWidth = pen.widthF() * std::max(transform.m11(), transform.m22());
    const bool solid = pen.brush().style() == Qt::SolidPattern;
    if (pen.isCosmetic() || deviceWidth <= 1 || !solid) {
        const bool fullStrength = pen.isCosmetic() ? pen.widthF() == 0 || pen.widthF() == 1
                                                   : deviceWidth == 1 && transform.type() <= QTransform::TxScale;
        if (solid && fullStrength) {
            const QRegion within(deviceReach(painter, path.controlPointRect().adjusted(-reach, -reach, reach, reach)));
            drawPerClipRect(painter, drawDirectly, &within);
        } else {
            drawDirectly();
        }
        return;
    }
    QPen white = pen;
    white.setColor(Qt::white);
    draw(
        painter, path.controlPointRect().adjusted(-reach, -reach, reach, reach), outlineBytes(path) + penBytes(pen),
        pen.color(), [&](QPainter& p) { p.strokePath(path, white); }, drawDirectly);
}

} // namespace quorvel
