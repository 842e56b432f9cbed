#include "notch/surface/AmbientGlowImage.h"

#include "design/OnePoolTask.h"
#include "design/PerClipRect.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <cstring>
#include <optional>

namespace quorvel {

namespace {
// Fewer alike rows than this are stroked with the rest: the copies would save little.
constexpr int kFewestCopiedRows = 8;

// Rows `first` to `last` (device) of the strokes equal row `source`; `path` is the outline without
// most of them: its straight sides end within the first and the last of those rows and go on below.
struct AlikeRows {
    int source;
    int first;
    int last;
    QPainterPath path;
};

// The outline's straight vertical sides, each stroked with flat ends, give rows that are all alike
// from just below the top's row to a couple of rows above what a stroke of the rest of the outline can
// reach. A stroke's pixels in a row come only from its edges in that row, so the path cut short there
// gives the same rows outside the cut.
std::optional<AlikeRows> alikeRows(const QPainterPath& outline, const QTransform& toDevice, double reach, const QRect& area)
{
    const int count = outline.elementCount();
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() <= 0 || count < 4)
        return std::nullopt;
    const QPainterPath::Element top = outline.elementAt(0);
    const QPainterPath::Element rightEnd = outline.elementAt(1);
    const QPainterPath::Element leftStart = outline.elementAt(count - 2);
    const QPainterPath::Element end = outline.elementAt(count - 1);
    if (!top.isMoveTo() || !rightEnd.isLineTo() || !end.isLineTo() || rightEnd.x != top.x || rightEnd.y <= top.y
        || leftStart.x != end.x || end.y != top.y || leftStart.y <= end.y)
        return std::nullopt;
    // The rest of the outline, and all a stroke of it can reach, lies at least `reach` below its top.
    double restTop = rightEnd.y;
    for (int i = 2; i < count - 1; ++i)
        restTop = std::min(restTop, outline.elementAt(i).y);
    const double scale = toDevice.m22();
    const double shift = toDevice.dy();
    const int source = std::max(int(std::floor(scale * top.y + shift)) + 1, area.top());
    const int below = std::min(int(std::floor(scale * (restTop - reach) + shift)) - 2, area.bottom() + 1);
    if (below - 1 - source < kFewestCopiedRows)
        return std::nullopt;
    const double upperCut = (source + 1.5 - shift) / scale;
    const double lowerCut = (below - 0.5 - shift) / scale;
    QPainterPath path;
    path.moveTo(top.x, top.y);
    path.lineTo(top.x, upperCut);
    path.moveTo(top.x, lowerCut);
    for (int i = 1; i < count - 1; ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isLineTo()) {
            path.lineTo(e.x, e.y);
        } else if (e.isCurveTo() && i + 2 < count) {
            path.cubicTo(e, outline.elementAt(i + 1), outline.elementAt(i + 2));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    path.lineTo(end.x, lowerCut);
    path.moveTo(end.x, upperCut);
    path.lineTo(end.x, end.y);
    return AlikeRows{source, source + 1, below - 1, path};
}

// Each segment's bounds, as far out as a stroke reaches and a pixel more for its antialiased edge,
// within `limit`. The outline turns smoothly (or by a right angle where it has no corner radius), so
// no miter reaches further out.
QRegion strokedArea(const QPainterPath& outline, const QTransform& toDevice, double reach, const QRect& limit)
{
    QRegion area;
    QPointF from;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        QRectF segment = QRectF(from, QPointF(e)).normalized();
        if (e.isCurveTo() && i + 2 < outline.elementCount()) {
            segment = segment.united(QRectF(from, QPointF(outline.elementAt(i + 1))).normalized());
            i += 2;
            segment = segment.united(QRectF(from, QPointF(outline.elementAt(i))).normalized());
        }
        const QRectF mapped = toDevice.mapRect(segment.adjusted(-reach, -reach, reach, reach)).adjusted(-1, -1, 1, 1);
        const bool finite = std::isfinite(mapped.left()) && std::isfinite(mapped.right()) && std::isfinite(mapped.top())
            && std::isfinite(mapped.bottom());
        if (!e.isMoveTo() && finite && mapped.intersects(limit))
            area += mapped.intersected(limit).toAlignedRect() & limit;
        from = outline.elementAt(i);
    }
    return area;
}

// Within what the source row holds: beside it, the rows copied to are clear, as in the source row.
void copyRows(QImage& canvas, const QPoint& origin, const QRegion& inked, const AlikeRows& rows)
{
    const QRect bounds = inked.boundingRect();
    const uchar* source = canvas.constScanLine(rows.source - origin.y());
    for (const QRect& span : inked & QRect(bounds.left(), rows.source, bounds.width(), 1)) {
        const int offset = (span.left() - origin.x()) * 4;
        for (int row = rows.first; row <= rows.last; ++row)
            std::memcpy(canvas.scanLine(row - origin.y()) + offset, source + offset, span.width() * 4);
    }
}
} // namespace

void AmbientGlowImage::render(const QPainter& target, const QPainterPath& outline, double reach, const Strokes& strokes)
{
    const QTransform toDevice = target.deviceTransform();
    const QPaintDevice* device = target.device();
    const QSize deviceSize = device ? QSize(device->width(), device->height()) * device->devicePixelRatio() : QSize();
    // What is repainted; without a system clip (an image painted directly), the device.
    const QRegion clip = target.paintEngine() ? target.paintEngine()->systemClip() : QRegion();
    const QRect limit = clip.isEmpty() ? QRect(QPoint(0, 0), deviceSize) : clip.boundingRect();
    inked_ = strokedArea(outline, toDevice, reach, limit);
    const QRect bounds = inked_.boundingRect();
    if (canvas_.width() < bounds.width() || canvas_.height() < bounds.height()) {
        // As large as the device at once: a panel opening would otherwise grow it on every frame.
        canvas_ = QImage(bounds.size().expandedTo(canvas_.size()).expandedTo(deviceSize), QImage::Format_ARGB32_Premultiplied);
    }
    if (bounds.isEmpty() || canvas_.isNull()) {
        inked_ = QRegion();
        return;
    }
    origin_ = bounds.topLeft();
    const std::optional<AlikeRows> alike = alikeRows(outline, toDevice, reach, bounds);
    runAsOnePoolTask([&] {
        for (const QRect& rect : inked_) {
            for (int row = rect.top(); row <= rect.bottom(); ++row)
                std::memset(canvas_.scanLine(row - origin_.y()) + (rect.left() - origin_.x()) * 4, 0, rect.width() * 4);
        }
        {
            QPainter painter(&canvas_);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(toDevice * QTransform::fromTranslate(-origin_.x(), -origin_.y()));
            strokes(painter, alike ? alike->path : outline);
        }
        if (alike)
            copyRows(canvas_, origin_, inked_, *alike);
    });
}

void AmbientGlowImage::draw(QPainter& painter) const
{
    if (inked_.isEmpty())
        return;
    drawDevicePixels(painter, canvas_, origin_, inked_);
}

void AmbientGlowImage::clear()
{
    canvas_ = QImage();
    inked_ = QRegion();
}

} // namespace quorvel
