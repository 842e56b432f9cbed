/*
 * Keeps a pixmap together with the region of its tiles that hold any non-transparent pixel, so
 * that drawing touches only those. The scan runs once, at construction; each draw maps the tiles
 * to device pixels and passes them to `drawPerClipRect` as the area to paint.
 */
#include "design/SparsePicture.h"

#include "design/PerClipRect.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int kTile = 16;
// Tiles of ink closer than this along a row are drawn as one: a draw call costs more than a few
// transparent pixels.
constexpr int kJoinedGap = 2;

bool hasInk(const QImage& image, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
            if (qAlpha(line[x]) != 0)
                return true;
        }
    }
    return false;
}
} // namespace

// The scan reads `pixmap_`, as the parameter has been moved from by then; `pixmap_` must therefore
// be initialised before `inked_`.
SparsePicture::SparsePicture(QPixmap pixmap)
    : pixmap_(std::move(pixmap))
    , inked_(inkedTiles(pixmap_.toImage()))
{
}

QRegion SparsePicture::inkedTiles(const QImage& source)
{
    if (source.isNull())
        return {};
    if (!source.hasAlphaChannel())
        return QRegion(source.rect());
    // `hasInk` reads each pixel as a 32-bit QRgb, so other formats are converted first.
    const QImage image = source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRegion inked;
    for (int top = 0; top < image.height(); top += kTile) {
        const int bottom = std::min(image.height(), top + kTile);
        int runStart = -1;
        int runEnd = -1;
        for (int left = 0; left < image.width(); left += kTile) {
            const int right = std::min(image.width(), left + kTile);
            if (!hasInk(image, left, top, right, bottom))
                continue;
            // With tiles of 16, a run ending at 16 still takes in a tile starting at 48 (gap 32),
            // but one at 64 (gap 48) starts a new run.
            if (runStart >= 0 && left - runEnd > kJoinedGap * kTile) {
                inked += QRect(runStart, top, runEnd - runStart, bottom - top);
                runStart = -1;
            }
            if (runStart < 0)
                runStart = left;
            runEnd = right;
        }
        if (runStart >= 0)
            inked += QRect(runStart, top, runEnd - runStart, bottom - top);
    }
    return inked;
}

QRegion SparsePicture::deviceArea(const QPainter& painter, const QPointF& topLeft) const
{
    const double ratio = pixmap_.devicePixelRatio();
    QRegion area;
    for (const QRect& tile : inked_) {
        // A pixel more of the picture on each side: smooth sampling reaches that far.
        const QRectF source = QRectF(tile).adjusted(-1, -1, 1, 1);
        // Tiles are in picture pixels: at ratio 2, columns 31 to 49 lie 15.5 to 24.5 logical units
        // right of `topLeft`.
        const QRectF logical(topLeft + source.topLeft() / ratio, source.size() / ratio);
        area += deviceReach(painter, logical);
    }
    return area;
}

void SparsePicture::draw(QPainter& painter, const QPointF& topLeft) const
{
    if (isNull() || inked_.isEmpty())
        return;
    // The region merges overlapping tile reaches, so translucent pixels there are not blended
    // twice.
    const QRegion area = deviceArea(painter, topLeft);
    drawPerClipRect(painter, [&] { painter.drawPixmap(topLeft, pixmap_); }, &area);
}

} // namespace quorvel
