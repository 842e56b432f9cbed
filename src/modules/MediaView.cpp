#include "modules/MediaView.h"

#include "design/Blur.h"
#include "design/ContinuousCorners.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/ProgressScrubber.h"
#include "modules/TransportButton.h"
#include "services/MediaAdapterEngine.h"
#include "services/NowPlayingManager.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

constexpr double kColumnSpacing = 2;
constexpr double kScrubberPadding = 3;
constexpr double kTransportPadding = 1;
constexpr int kTransportSpacing = 4;
constexpr double kBadgeSide = 20;
constexpr double kBadgeRadius = 5;
constexpr double kBadgeOffset = 5;
constexpr double kGlowScale = 1.35;
constexpr double kGlowBlur = 22;
constexpr double kGlowOpacity = 0.55;
constexpr double kShadowBlur = 6;
constexpr double kShadowDrop = 3;
constexpr double kBadgeShadowBlur = 2;
constexpr double kPlaceholderSymbol = 24;
constexpr double kContentResponse = 0.3;

const QFont& titleFont()
{
    static const QFont font = notchFont(13.5, QFont::DemiBold);
    return font;
}

const QFont& artistFont()
{
    static const QFont font = notchFont(11);
    return font;
}

const QFont& headingFont()
{
    static const QFont font = notchFont(11, QFont::Medium);
    return font;
}

const QFont& hintFont()
{
    static const QFont font = notchFont(10);
    return font;
}

QImage filledSquare(const QImage& picture, int side)
{
    const QImage scaledImage = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaledImage.copy((scaledImage.width() - side) / 2, (scaledImage.height() - side) / 2, side, side);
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
    QImage shape(static_cast<int>(side), static_cast<int>(side), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousCorners::roundedRect(QRectF(0, 0, side, side), radius), QColor(0, 0, 0, qRound(alpha * 255)));
    }
    cache.emplace_back(key, blurred(shape, blur));
    return cache.back().second;
}

void drawShadow(QPainter& painter, const QRectF& frame, double radius, double blur, double alpha, double drop)
{
    const QImage& shadow = shadowImage(frame.width(), radius, blur, alpha);
    const double margin = (shadow.width() - frame.width()) / 2;
    painter.drawImage(QPointF(frame.left() - margin, frame.top() - margin + drop), shadow);
}

QString elided(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

double wrappedHeight(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

} // namespace

// The tile and glow pictures of the newest artwork, kept across views: the panel builds a new media
// view each time it opens, and the picture is scaled and blurred once per artwork, not per opening.
struct MediaView::PictureCache {
    std::optional<qint64> token;
    double dpr = 0;
    QPixmap pixmap;
};

MediaView::PictureCache& MediaView::tileCache()
{
    static PictureCache cache;
    return cache;
}

MediaView::PictureCache& MediaView::glowCache()
{
    static PictureCache cache;
    return cache;
}

MediaView::MediaView(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , current_(media.current())
    , available_(media.isAvailable())
    , previous_(new TransportButton("backward.fill"_sym, 13, this))
    , playPause_(new TransportButton(media.isPlaying() ? "pause.fill"_sym : "play.fill"_sym, 15, this))
    , next_(new TransportButton("forward.fill"_sym, 13, this))
    , artworkFade_(1)
{
    artworkFade_.setOnFrame([this] { update(); });
    const auto command = [this](MediaAdapterEngine::Command c) {
        return [this, c] {
            if (media_)
                media_->send(c);
        };
    };
    connect(previous_, &QAbstractButton::clicked, this, command(MediaAdapterEngine::Command::previousTrack));
    connect(playPause_, &QAbstractButton::clicked, this, command(MediaAdapterEngine::Command::togglePlayPause));
    connect(next_, &QAbstractButton::clicked, this, command(MediaAdapterEngine::Command::nextTrack));
    connect(&media, &NowPlayingManager::currentChanged, this, &MediaView::currentChanged);
    connect(&media, &NowPlayingManager::isAvailableChanged, this, &MediaView::currentChanged);
    connect(&media, &NowPlayingManager::isPlayingChanged, this, &MediaView::playingChanged);
    relayout();
}

bool MediaView::showsTrack(bool isAvailable, const NowPlaying& current)
{
    return isAvailable && current.hasContent();
}

QString MediaView::heading(bool isAvailable)
{
    return isAvailable ? QStringLiteral("Nothing playing") : QStringLiteral("Now Playing unavailable");
}

QString MediaView::hint(bool isAvailable)
{
    return isAvailable ? QStringLiteral("Start something in Music, Spotify or a browser.")
                       : QStringLiteral("The media helper didn't start. Relaunching Quorvel usually fixes it.");
}

QList<TransportButton*> MediaView::transportButtons() const
{
    return {previous_, playPause_, next_};
}

QRectF MediaView::tileFrame() const
{
    return QRectF(leadingOverhang + kBadgeOffset, (height() - tileSide) / 2, tileSide, tileSide);
}

bool MediaView::hasArtwork() const
{
    return current_.artwork && !current_.artwork->isNull();
}

void MediaView::setTileHidden(bool hidden)
{
    if (hidden == tileHidden_)
        return;
    tileHidden_ = hidden;
    update();
}

void MediaView::currentChanged()
{
    if (!media_)
        return;
    const NowPlaying now = media_->current();
    if (now.artworkToken != current_.artworkToken) {
        // The old picture stays under the new one while it fades in.
        previousTile_ = tileCache().pixmap;
        artworkFade_.jumpTo(0);
        artworkFade_.animateTo(1, Animation::spring(scaled(kContentResponse), 1.0));
    }
    const bool shape = now.duration != current_.duration || now.hasContent() != current_.hasContent()
        || media_->isAvailable() != available_;
    current_ = now;
    available_ = media_->isAvailable();
    if (shape)
        relayout();
    update();
}

void MediaView::playingChanged()
{
    // Only what the manager publishes changes the symbol; a click alone does not.
    playPause_->setSymbol(media_ && media_->isPlaying() ? "pause.fill"_sym : "play.fill"_sym);
}

QRectF MediaView::textColumn() const
{
    const double left = tileFrame().right() + spacing;
    return QRectF(left, 0, std::max(0.0, width() - left), height());
}

void MediaView::relayout()
{
    const bool track = showsTrack(available_, current_);
    const bool bar = track && current_.duration > 0;
    if (bar && !scrubber_) {
        scrubber_ = new ProgressScrubber(*media_, this);
        scrubber_->show();
    } else if (!bar && scrubber_) {
        delete scrubber_;
        scrubber_ = nullptr;
    }
    for (TransportButton* button : transportButtons())
        button->setVisible(track);
    if (!track)
        return;

    const QRectF column = textColumn();
    const double titleLine = lineHeight(titleFont());
    const double artistLine = lineHeight(artistFont());
    double total = titleLine + kColumnSpacing + artistLine + kColumnSpacing + kTransportPadding + TransportButton::side;
    if (scrubber_)
        total += kScrubberPadding + scrubber_->sizeHint().height() + kColumnSpacing;
    double y = (height() - total) / 2 + titleLine + kColumnSpacing + artistLine + kColumnSpacing;
    if (scrubber_) {
        y += kScrubberPadding;
        const int barHeight = scrubber_->sizeHint().height();
        scrubber_->setGeometry(QRectF(column.left(), y, column.width(), barHeight).toRect());
        y += barHeight + kColumnSpacing;
    }
    y += kTransportPadding;
    int x = static_cast<int>(column.left());
    for (TransportButton* button : transportButtons()) {
        button->move(x, static_cast<int>(std::round(y)));
        x += TransportButton::side + kTransportSpacing;
    }
}

void MediaView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

QSize MediaView::minimumSizeHint() const
{
    const double width = leadingOverhang + kBadgeOffset + tileSide + spacing + 3 * TransportButton::side + 2 * kTransportSpacing;
    return QSize(static_cast<int>(width), static_cast<int>(tileSide + 2 * kBadgeOffset));
}

QSize MediaView::sizeHint() const
{
    return minimumSizeHint();
}

void MediaView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintArtworkBlock(painter);
    paintTexts(painter);
}

const QPixmap& MediaView::tilePicture(const QImage& artwork, std::optional<qint64> token, double dpr) const
{
    PictureCache& cache = tileCache();
    if (cache.token != token || cache.pixmap.isNull() || cache.dpr != dpr) {
        const int side = static_cast<int>(std::ceil(tileSide * dpr));
        cache.pixmap = QPixmap::fromImage(filledSquare(artwork, side));
        cache.pixmap.setDevicePixelRatio(dpr);
        cache.token = token;
        cache.dpr = dpr;
    }
    return cache.pixmap;
}

const QPixmap& MediaView::glowPicture(const QImage& artwork, std::optional<qint64> token) const
{
    PictureCache& cache = glowCache();
    if (cache.token != token || cache.pixmap.isNull()) {
        // Blurred at one pixel per point: the glow is soft, a sharper copy would not show.
        const int side = static_cast<int>(std::round(tileSide * kGlowScale));
        cache.pixmap = QPixmap::fromImage(blurred(filledSquare(artwork, side), kGlowBlur));
        cache.token = token;
    }
    return cache.pixmap;
}

void MediaView::paintArtworkBlock(QPainter& painter) const
{
    const QRectF tile = tileFrame();
    const bool picture = hasArtwork();
    if (picture) {
        const QPixmap& glow = glowPicture(*current_.artwork, current_.artworkToken);
        painter.setOpacity(kGlowOpacity);
        const QPointF c = tile.center();
        painter.drawPixmap(QPointF(c.x() - glow.width() / 2.0, c.y() - glow.height() / 2.0), glow);
        painter.setOpacity(1);
    }
    if (!tileHidden_ || !picture) {
        drawShadow(painter, tile, tileRadius, kShadowBlur, 0.35, kShadowDrop);
        paintTile(painter, tile);
    }
    if (current_.sourceIcon && !current_.sourceIcon->isNull()) {
        const QRectF badge(tile.left() - kBadgeOffset, tile.bottom() - kBadgeSide + kBadgeOffset, kBadgeSide, kBadgeSide);
        drawShadow(painter, badge, kBadgeRadius, kBadgeShadowBlur, 0.4, 1);
        const QPainterPath shape = continuousCorners::roundedRect(badge, kBadgeRadius);
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.drawImage(badge, *current_.sourceIcon);
        painter.restore();
        painter.setPen(QPen(QColor(0, 0, 0, qRound(0.25 * 255)), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

void MediaView::paintTile(QPainter& painter, const QRectF& tile) const
{
    const QPainterPath shape = continuousCorners::roundedRect(tile, tileRadius);
    if (!hasArtwork()) {
        painter.fillPath(shape, white(0.08));
        const QRectF symbol(tile.center().x() - kPlaceholderSymbol / 2, tile.center().y() - kPlaceholderSymbol / 2,
                            kPlaceholderSymbol, kPlaceholderSymbol);
        drawSymbol(painter, symbol, "music.note"_sym, white(0.4));
        return;
    }
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap& picture = tilePicture(*current_.artwork, current_.artworkToken, dpr);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    const double fade = std::clamp(artworkFade_.value(), 0.0, 1.0);
    if (fade < 1 && !previousTile_.isNull())
        painter.drawPixmap(tile, previousTile_, previousTile_.rect());
    painter.setOpacity(fade);
    painter.drawPixmap(tile, picture, picture.rect());
    painter.restore();
}

void MediaView::paintTexts(QPainter& painter) const
{
    const QRectF column = textColumn();
    if (column.width() <= 0)
        return;
    if (showsTrack(available_, current_)) {
        double total = lineHeight(titleFont()) + kColumnSpacing + lineHeight(artistFont()) + kColumnSpacing
            + kTransportPadding + TransportButton::side;
        if (scrubber_)
            total += kScrubberPadding + scrubber_->height() + kColumnSpacing;
        double y = (height() - total) / 2;
        painter.setFont(titleFont());
        painter.setPen(Qt::white);
        const double titleLine = lineHeight(titleFont());
        painter.drawText(QRectF(column.left(), y, column.width(), titleLine), Qt::AlignLeft | Qt::AlignVCenter,
                         elided(current_.title, titleFont(), column.width()));
        y += titleLine + kColumnSpacing;
        painter.setFont(artistFont());
        painter.setPen(white(0.7));
        painter.drawText(QRectF(column.left(), y, column.width(), lineHeight(artistFont())), Qt::AlignLeft | Qt::AlignVCenter,
                         elided(current_.artist, artistFont(), column.width()));
        return;
    }
    const QString headingText = heading(available_);
    const QString hintText = hint(available_);
    const double headingLine = lineHeight(headingFont());
    const double hintHeight = wrappedHeight(hintText, hintFont(), column.width());
    double y = (height() - headingLine - kColumnSpacing - hintHeight) / 2;
    painter.setFont(headingFont());
    painter.setPen(white(0.7));
    painter.drawText(QRectF(column.left(), y, column.width(), headingLine), Qt::AlignLeft | Qt::AlignVCenter,
                     elided(headingText, headingFont(), column.width()));
    y += headingLine + kColumnSpacing;
    painter.setFont(hintFont());
    painter.setPen(white(0.45));
    painter.drawText(QRectF(column.left(), y, column.width(), hintHeight), Qt::AlignLeft | Qt::TextWordWrap, hintText);
}

} // namespace quorvel
