/*
 * Renders a picture into a square pixmap with rounded corners and keeps the results in a static
 * list. A lookup matches image key, side, radius and density exactly; a hit moves to the front,
 * while a miss is rendered and pushed there. Entries are then dropped from the back until the byte
 * count fits, so the least recently used go first.
 */
#include "modules/RoundedThumbnail.h"

#include "design/ContinuousCorners.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <list>

namespace quorvel {

namespace {

// Every chip a full shelf builds at an opening (in sight and a view's height around it) at 2x, and
// the clipboard's image rows.
constexpr qsizetype kBudgetBytes = 2 * 1024 * 1024;

struct Crop {
    qint64 picture;
    double side, radius, devicePixelRatio;
    QPixmap pixmap;
};

QPixmap crop(const QImage& picture, double side, double radius, double devicePixelRatio)
{
    const int pixels = qCeil(side * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(0, 0, pixels, pixels);
    painter.setClipPath(continuousCorners::roundedRect(target, radius * devicePixelRatio));
    // A 200 x 100 picture in an 88 pixel target becomes 176 x 88 and starts at x = -44, so both
    // sides lose the same amount.
    const QSizeF filled = QSizeF(picture.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(QPointF((pixels - filled.width()) / 2, (pixels - filled.height()) / 2), filled), picture);
    painter.end();
    // Set after painting, because the drawing above counts in device pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

qsizetype bytesOf(const QPixmap& pixmap)
{
    return qsizetype(pixmap.width()) * pixmap.height() * 4;
}

} // namespace

QPixmap roundedThumbnail(const QImage& picture, double side, double radius, double devicePixelRatio)
{
    static std::list<Crop> crops;
    static qsizetype held = 0;
    const auto found = std::find_if(crops.begin(), crops.end(), [&](const Crop& c) {
        return c.picture == picture.cacheKey() && c.side == side && c.radius == radius && c.devicePixelRatio == devicePixelRatio;
    });
    if (found != crops.end()) {
        crops.splice(crops.begin(), crops, found);
        return crops.front().pixmap;
    }
    crops.push_front({picture.cacheKey(), side, radius, devicePixelRatio, crop(picture, side, radius, devicePixelRatio)});
    held += bytesOf(crops.front().pixmap);
    // The newest crop stays even when it alone exceeds the budget, so front() below is valid.
    while (held > kBudgetBytes && crops.size() > 1) {
        held -= bytesOf(crops.back().pixmap);
        crops.pop_back();
    }
    return crops.front().pixmap;
}

} // namespace quorvel
