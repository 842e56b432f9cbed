#include "design/RoundedPicture.h"

#include "design/ContinuousCorners.h"
#include "design/PerClipRect.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {

// A scaled picture with antialiased edges is blended as about three spans a row, not one: its bands
// are shorter than `rowsPerSpanDraw` to stay under Qt's 96 spans.
constexpr int kRowsPerBand = 24;

QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// How much of each pixel the rounded frame within the outline covers, as the alpha of white.
QImage coverage(const QRectF& frame, double radius, const QPainterPath* within, const QTransform& toPixels,
                const QSize& size)
{
    QImage mask = transparentImage(size);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(toPixels);
    if (within)
        painter.setClipPath(*within);
    painter.fillPath(continuousCorners::roundedRect(frame, radius), Qt::white);
    return mask;
}

void drawClipped(QPainter& painter, const QRectF& frame, double radius, const QPainterPath* within,
                 const std::function<void(QPainter&)>& draw)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (within)
        painter.setClipPath(*within, Qt::IntersectClip);
    painter.setClipPath(continuousCorners::roundedRect(frame, radius), Qt::IntersectClip);
    draw(painter);
    painter.restore();
}

} // namespace

void drawRoundedPicture(QPainter& painter, const QRectF& frame, double radius, const QPainterPath* within,
                        const std::function<void(QPainter&)>& draw)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || painter.hasClipping()) {
        drawClipped(painter, frame, radius, within, draw);
        return;
    }
    const QRect reach = deviceReach(painter, frame);
    const QTransform toPixels = painter.deviceTransform() * QTransform::fromTranslate(-reach.left(), -reach.top());
    const QImage mask = coverage(frame, radius, within, toPixels, reach.size());
    QImage picture = transparentImage(reach.size());
    QPainter canvas(&picture);
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    // Cut by the mask band by band too: Qt blends an image under any other composition by spans.
    for (const QRect& band : rowBands(picture.rect(), kRowsPerBand)) {
        canvas.resetTransform();
        canvas.setClipRect(band);
        canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
        canvas.setTransform(toPixels);
        draw(canvas);
        canvas.resetTransform();
        canvas.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        canvas.drawImage(0, 0, mask);
    }
    canvas.end();
    drawDevicePixels(painter, picture, reach.topLeft(), QRegion(reach));
}

} // namespace quorvel
