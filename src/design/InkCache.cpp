#include "design/InkCache.h"

#include "design/PerClipRect.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// The symbols and outlines of every view, at both scales, fit many times over.
constexpr qsizetype kSharedBudgetBytes = 4 * 1024 * 1024;
// Outlines are found by going through them: a few hundred are found quickly and hold every view's ink.
constexpr std::size_t kMostOutlines = 256;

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

// The outline drawn in opaque white gives each pixel's coverage (an opaque fill never leaves this
// thread).
QImage coverageOf(const QSize& size, const QTransform& placement, bool antialiased,
                  const std::function<void(QPainter&)>& drawWhite)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setTransform(placement);
    drawWhite(painter);
    return image;
}

// The colour laid over the coverage by rows, faded by the opacity as the painter fades a fill's colour,
// scales the colour by that coverage as a translucent fill does.
void colour(const QImage& coverage, QImage& ink, const QColor& color, double opacity)
{
    if (ink.size() != coverage.size())
        ink = QImage(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    std::copy_n(coverage.constBits(), coverage.sizeInBytes(), ink.bits());
    QPainter painter(&ink);
    painter.setOpacity(opacity);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // By bands of rows: a translucent fill of many rows would go to Qt's thread pool.
    for (const QRect& band : rowBands(ink.rect()))
        painter.fillRect(band, color);
}

// Copies the ink to device pixel `at`; it holds the painter's opacity already.
void copy(QPainter& painter, const QImage& ink, const QPoint& at)
{
    const double opacity = painter.opacity();
    painter.setOpacity(1);
    drawDevicePixels(painter, ink, at, QRect(at, ink.size()));
    painter.setOpacity(opacity);
}

} // namespace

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
    // Larger ink is drawn directly: it is rare, and its images would crowd out the rest.
    if (qsizetype(size.width()) * size.height() * 8 > budgetBytes_ / 4) {
        drawDirectly();
        return;
    }
    Key key{std::move(geometry), transform.m11(), transform.m22(), transform.dx() - at.x(), transform.dy() - at.y(),
            painter.testRenderHint(QPainter::Antialiasing)};
    Entry& entry = entryFor(std::move(key), size, drawWhite);
    const double opacity = painter.opacity();
    if (entry.ink.isNull() || entry.color != color.rgba64() || entry.opacity != opacity) {
        heldBytes_ -= entry.ink.sizeInBytes();
        colour(entry.coverage, entry.ink, color, opacity);
        heldBytes_ += entry.ink.sizeInBytes();
        entry.color = color.rgba64();
        entry.opacity = opacity;
    }
    copy(painter, entry.ink, at);
    trim();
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
    const QTransform placement(key.scaleX, 0, 0, key.scaleY, key.offsetX, key.offsetY);
    QImage coverage = coverageOf(size, placement, key.antialiased, drawWhite);
    heldBytes_ += coverage.sizeInBytes();
    entries_.push_front({hash, std::move(key), std::move(coverage), QImage(), QRgba64(), 0});
    return entries_.front();
}

// Drops the oldest outlines beyond the budget (the newest, at most a quarter of it, stays).
void InkCache::trim()
{
    while (heldBytes_ > budgetBytes_ || entries_.size() > kMostOutlines) {
        heldBytes_ -= entries_.back().coverage.sizeInBytes() + entries_.back().ink.sizeInBytes();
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
    // Qt draws a pen at most a device pixel wide pixel by pixel, where a translucent colour may land
    // twice on one pixel; that never goes to the pool, and the coverage would not show it.
    const QTransform transform = painter.deviceTransform();
    const double deviceWidth = pen.widthF() * std::max(transform.m11(), transform.m22());
    if (pen.isCosmetic() || deviceWidth <= 1 || pen.brush().style() != Qt::SolidPattern) {
        drawDirectly();
        return;
    }
    // A miter reaches out at most half the width times the miter limit from the outline.
    const double reach = pen.widthF() / 2 * (pen.joinStyle() == Qt::MiterJoin ? std::max(1.0, pen.miterLimit()) : 1.0)
        + pen.widthF();
    QPen white = pen;
    white.setColor(Qt::white);
    draw(
        painter, path.controlPointRect().adjusted(-reach, -reach, reach, reach), outlineBytes(path) + penBytes(pen),
        pen.color(), [&](QPainter& p) { p.strokePath(path, white); }, drawDirectly);
}

} // namespace quorvel
