#include "modules/ArtworkTile.h"

#include "design/Blur.h"
#include "design/ContinuousCorners.h"
#include "design/InkCache.h"
#include "design/NotchColors.h"
#include "design/PerClipRect.h"
#include "design/RoundedPicture.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <deque>

namespace quorvel {

namespace {

constexpr double kFadeResponse = 0.3;
constexpr double kShadowAlpha = 0.35;
constexpr double kBadgeShadowAlpha = 0.4;
constexpr double kBadgeShadowBlur = 2;
constexpr double kBadgeShadowDrop = 1;
constexpr double kBadgeOutlineAlpha = 0.25;
constexpr double kBadgeOutlineWidth = 0.5;
// Both layouts, the current and the previous picture each: a few entries cover every view alive.
constexpr std::size_t kCachedPictures = 8;

// Scales until the shorter edge fills the square, then cuts out the centre: 600 x 300 at side 100
// becomes 200 x 100, cropped from x = 50.
QImage filledSquare(const QImage& picture, int side)
{
    const QImage scaledImage = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaledImage.copy((scaledImage.width() - side) / 2, (scaledImage.height() - side) / 2, side, side);
}

// Scaled and blurred pictures of the newest artworks, kept across views: the panel builds its media
// view afresh at every opening, and a picture is made once per artwork, not per opening or frame.
struct CachedPicture {
    std::optional<qint64> token;
    int side;
    double variant; // the device pixel ratio of a tile, the blur radius of a glow
    bool glow;
    QPixmap pixmap;
};

// Entries are matched by token, not by pixels, so a new image needs a new token to show up. `side`
// counts image pixels.
QPixmap cachedPicture(const QImage& artwork, std::optional<qint64> token, int side, double variant, bool glow)
{
    static std::deque<CachedPicture> cache;
    for (const CachedPicture& entry : cache) {
        if (entry.token == token && entry.side == side && entry.variant == variant && entry.glow == glow)
            return entry.pixmap;
    }
    QPixmap pixmap;
    if (glow) {
        pixmap = QPixmap::fromImage(blurred(filledSquare(artwork, side), variant));
    } else {
        pixmap = QPixmap::fromImage(filledSquare(artwork, side));
        pixmap.setDevicePixelRatio(variant);
    }
    cache.push_back({token, side, variant, glow, pixmap});
    // The entry added first goes first; a hit does not renew an entry's place.
    if (cache.size() > kCachedPictures)
        cache.pop_front();
    return pixmap;
}

// A rounded shape blurred into a soft shadow, made once per shape size and colour.
const QImage& shadowImage(double side, double radius, double blur, double alpha)
{
    struct Key {
        double side, radius, blur, alpha;
        bool operator==(const Key&) const = default;
    };
    static std::vector<std::pair<Key, QImage>> cache;
    const Key key{side, radius, blur, alpha};
    for (const auto& [k, image] : cache) {
        if (k == key)
            return image;
    }
    QImage shape(static_cast<int>(std::ceil(side)), static_cast<int>(std::ceil(side)), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // Over nothing, taking the colour blends as laying it over would, and it stays on this thread
        // (Qt hands a translucent fill laid over to its pool).
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillPath(continuousCorners::roundedRect(QRectF(0, 0, side, side), radius), QColor::fromRgbF(0, 0, 0, alpha));
    }
    cache.emplace_back(key, blurred(shape, blur));
    return cache.back().second;
}

void drawShadow(QPainter& painter, const QRectF& frame, double radius, double blur, double alpha, double drop)
{
    const QImage& shadow = shadowImage(frame.width(), radius, blur, alpha);
    const double margin = (shadow.width() - std::ceil(frame.width())) / 2;
    const QPointF topLeft(frame.left() - margin, frame.top() - margin + drop);
    // Scaled to a denser device, the shadow is blended row by row: in bands it stays on this thread.
    const QRegion area(deviceReach(painter, QRectF(topLeft, shadow.size())));
    drawPerClipRect(painter, [&] { painter.drawImage(topLeft, shadow); }, &area);
}

double deviceRatio(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

ArtworkTile::ArtworkTile(const Look& look, QWidget* view)
    : QObject(view)
    , look_(look)
    , view_(view)
    , fade_(1)
{
    // The fade starts at 1, so the first picture is drawn in full.
    fade_.setOnFrame([this] { view_->update(); });
}

void ArtworkTile::setRecord(const NowPlaying& current)
{
    // The first record is simply there; later pictures cross-fade.
    if (hasRecord_ && current.artworkToken != current_.artworkToken) {
        // The old picture stays under the new one while it fades in.
        previous_ = hasPicture() ? picture(view_->devicePixelRatioF()) : QPixmap();
        fade_.jumpTo(0);
        fade_.animateTo(1, Animation::spring(scaled(kFadeResponse), 1.0));
    }
    current_ = current;
    hasRecord_ = true;
}

QRectF ArtworkTile::frameIn(const QWidget* ancestor) const
{
    return frame_.translated(view_->mapTo(ancestor, QPoint(0, 0)));
}

bool ArtworkTile::hasPicture() const
{
    return shown_ && current_.artwork && !current_.artwork->isNull();
}

void ArtworkTile::setPictureHidden(bool hidden)
{
    if (hidden == pictureHidden_)
        return;
    pictureHidden_ = hidden;
    view_->update();
}

QPixmap ArtworkTile::picture(double devicePixelRatio) const
{
    if (!current_.artwork || current_.artwork->isNull())
        return {};
    // Rounded up so that a fractional ratio still covers the tile: 37 points at 1.5 give 55.5,
    // hence 56 pixels.
    const int side = static_cast<int>(std::ceil(look_.side * devicePixelRatio));
    return cachedPicture(*current_.artwork, current_.artworkToken, side, devicePixelRatio, false);
}

void ArtworkTile::paint(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool picture = hasPicture();
    // The glow and the badge are painted even while the picture is hidden; only the picture and
    // its shadow are left out then.
    if (picture)
        paintGlow(painter);
    if (!picture) {
        drawShadow(painter, frame_, look_.radius, look_.shadowBlur, kShadowAlpha, look_.shadowDrop);
        paintPlaceholder(painter);
    } else if (!pictureHidden_) {
        drawShadow(painter, frame_, look_.radius, look_.shadowBlur, kShadowAlpha, look_.shadowDrop);
        paintPicture(painter);
    }
    paintBadge(painter);
    painter.restore();
}

void ArtworkTile::paintGlow(QPainter& painter) const
{
    // Blurred at one pixel per point: the glow is soft, a sharper copy would not show.
    const int side = static_cast<int>(std::round(look_.side * glowScale));
    const QPixmap glow = cachedPicture(*current_.artwork, current_.artworkToken, side, look_.glowBlur, true);
    const QPointF c = frame_.center();
    const double base = painter.opacity();
    painter.setOpacity(base * glowOpacity);
    const QPointF topLeft(c.x() - glow.width() / 2.0, c.y() - glow.height() / 2.0);
    // Scaled to a denser device, the glow is blended row by row: in bands it stays on this thread.
    const QRegion area(deviceReach(painter, QRectF(topLeft, glow.size())));
    drawPerClipRect(painter, [&] { painter.drawPixmap(topLeft, glow); }, &area);
    painter.setOpacity(base);
}

void ArtworkTile::paintPicture(QPainter& painter) const
{
    const QPixmap now = picture(deviceRatio(painter));
    const double fade = std::clamp(fade_.value(), 0.0, 1.0);
    drawRoundedPicture(painter, frame_, look_.radius, nullptr, [&](QPainter& canvas) {
        if (fade < 1 && !previous_.isNull())
            canvas.drawPixmap(frame_, previous_, previous_.rect());
        const double base = canvas.opacity();
        canvas.setOpacity(base * fade);
        canvas.drawPixmap(frame_, now, now.rect());
        canvas.setOpacity(base);
    });
}

void ArtworkTile::paintPlaceholder(QPainter& painter) const
{
    InkCache::shared().fillPath(painter, continuousCorners::roundedRect(frame_, look_.radius), white(0.08));
    const double s = look_.placeholderSymbol;
    const QRectF symbol(frame_.center().x() - s / 2, frame_.center().y() - s / 2, s, s);
    drawSymbol(painter, symbol, "music.note"_sym, white(0.4));
}

void ArtworkTile::paintBadge(QPainter& painter) const
{
    if (!current_.sourceIcon || current_.sourceIcon->isNull())
        return;
    const double side = look_.badgeSide;
    const double offset = look_.badgeOffset;
    // Hangs over the bottom left corner by the offset: for a frame from 0 to 56, side 20 and
    // offset 4, it spans -4 to 16 across and 40 to 60 down.
    const QRectF badge(frame_.left() - offset, frame_.bottom() - side + offset, side, side);
    drawShadow(painter, badge, look_.badgeRadius, kBadgeShadowBlur, kBadgeShadowAlpha, kBadgeShadowDrop);
    const QPainterPath shape = continuousCorners::roundedRect(badge, look_.badgeRadius);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.drawImage(badge, *current_.sourceIcon);
    // Drops the clip before the outline is drawn; it would cut off the stroke's outer half.
    painter.restore();
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, kBadgeOutlineAlpha), kBadgeOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace quorvel
