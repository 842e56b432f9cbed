#include "modules/FocusedMedia.h"

#include "design/Blur.h"
#include "design/ContinuousCorners.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/FocusedScrubber.h"
#include "modules/FocusedTransportButton.h"
#include "services/NowPlayingManager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kGlowScale = 1.35;
constexpr double kGlowBlur = 26;
constexpr double kGlowOpacity = 0.55;
constexpr double kBadgeSide = 22;
constexpr double kBadgeRadius = 6;
constexpr double kBadgeOffset = 6;
constexpr double kTransportSpacing = 8;
constexpr double kTextSpacing = 2;

QImage filledSquare(const QImage& picture, int side)
{
    const QImage scaledImage = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaledImage.copy((scaledImage.width() - side) / 2, (scaledImage.height() - side) / 2, side, side);
}
} // namespace

FocusedMedia::FocusedMedia(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , current_(media.current())
    , available_(media.isAvailable())
    , previous_(new FocusedTransportButton("backward.fill"_sym, 15, false, this))
    , playPause_(new FocusedTransportButton(media.isPlaying() ? "pause.fill"_sym : "play.fill"_sym, 18, true, this))
    , next_(new FocusedTransportButton("forward.fill"_sym, 15, false, this))
{
    connect(previous_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::previousTrack); });
    connect(playPause_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::togglePlayPause); });
    connect(next_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::nextTrack); });
    connect(&media, &NowPlayingManager::currentChanged, this, [this] { currentChanged(); });
    connect(&media, &NowPlayingManager::isAvailableChanged, this, [this] { currentChanged(); });
    connect(&media, &NowPlayingManager::isPlayingChanged, this, [this](bool playing) {
        playPause_->setSymbol(playing ? "pause.fill"_sym : "play.fill"_sym);
    });
    currentChanged();
}

bool FocusedMedia::showsTrack(bool isAvailable, const NowPlaying& current)
{
    return isAvailable && current.hasContent();
}

QString FocusedMedia::heading(bool isAvailable)
{
    return isAvailable ? QStringLiteral("Nothing playing") : QStringLiteral("Now Playing unavailable");
}

QString FocusedMedia::hint(bool isAvailable)
{
    return isAvailable ? QStringLiteral("Start something in Music, Spotify or a browser.")
                       : QStringLiteral("The media helper didn't start. Relaunching Quorvel usually fixes it.");
}

bool FocusedMedia::showsTrack() const
{
    return showsTrack(available_, current_);
}

QList<FocusedTransportButton*> FocusedMedia::transportButtons() const
{
    return {previous_, playPause_, next_};
}

void FocusedMedia::currentChanged()
{
    if (!media_)
        return;
    current_ = media_->current();
    available_ = media_->isAvailable();
    const bool bar = showsTrack() && current_.duration > 0;
    if (bar && !scrubber_) {
        scrubber_ = new FocusedScrubber(*media_, this);
        scrubber_->show();
    } else if (!bar && scrubber_) {
        delete scrubber_;
        scrubber_ = nullptr;
    }
    for (FocusedTransportButton* button : transportButtons())
        button->setVisible(showsTrack());
    relayout();
    update();
}

QRectF FocusedMedia::tileFrame() const
{
    return {kBadgeOffset, (height() - tileSide) / 2, tileSide, tileSide};
}

void FocusedMedia::resizeEvent(QResizeEvent*)
{
    relayout();
}

void FocusedMedia::relayout()
{
    const double left = tileFrame().right() + spacing;
    const double width = std::max(0.0, this->width() - left);
    double y = height() - FocusedTransportButton::frameSide(true);
    double x = left;
    for (FocusedTransportButton* button : transportButtons()) {
        const int side = button->width();
        button->move(qRound(x), qRound(y + (FocusedTransportButton::frameSide(true) - side) / 2.0));
        x += side + kTransportSpacing;
    }
    if (scrubber_) {
        const double top = y - kTextSpacing - scrubber_->height();
        scrubber_->setGeometry(QRectF(left, top, width, scrubber_->height()).toAlignedRect());
    }
}

const QPixmap& FocusedMedia::tilePicture(double dpr) const
{
    if (tileToken_ != current_.artworkToken || tile_.isNull() || tile_.devicePixelRatio() != dpr) {
        tile_ = QPixmap::fromImage(filledSquare(*current_.artwork, qCeil(tileSide * dpr)));
        tile_.setDevicePixelRatio(dpr);
        tileToken_ = current_.artworkToken;
    }
    return tile_;
}

const QPixmap& FocusedMedia::glowPicture() const
{
    if (glowToken_ != current_.artworkToken || glow_.isNull()) {
        // One pixel per point is enough for a glow this soft.
        glow_ = QPixmap::fromImage(blurred(filledSquare(*current_.artwork, qRound(tileSide * kGlowScale)), kGlowBlur));
        glowToken_ = current_.artworkToken;
    }
    return glow_;
}

void FocusedMedia::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!showsTrack()) {
        paintEmptyState(painter);
        return;
    }
    paintArtwork(painter);
    paintTexts(painter);
}

void FocusedMedia::paintArtwork(QPainter& painter) const
{
    const QRectF tile = tileFrame();
    const QPainterPath shape = continuousCorners::roundedRect(tile, tileRadius);
    const bool picture = current_.artwork && !current_.artwork->isNull();
    if (picture) {
        const QPixmap& glow = glowPicture();
        painter.setOpacity(kGlowOpacity);
        painter.drawPixmap(QPointF(tile.center().x() - glow.width() / 2.0, tile.center().y() - glow.height() / 2.0), glow);
        painter.setOpacity(1);
    }
    // A cheap stand-in for the tile's soft shadow, four points down.
    for (int layer = 3; layer >= 1; --layer) {
        const double spread = layer * 2.5;
        painter.fillPath(continuousCorners::roundedRect(tile.translated(0, 4).adjusted(-spread, -spread, spread, spread),
                                                        tileRadius + spread),
                         QColor::fromRgbF(0, 0, 0, 0.35 / (layer + 1)));
    }
    if (picture) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        painter.drawPixmap(tile, tilePicture(painter.device()->devicePixelRatioF()), QRectF());
        painter.restore();
    } else {
        painter.fillPath(shape, white(0.08));
        drawSymbol(painter, QRectF(tile.center().x() - 14, tile.center().y() - 14, 28, 28), "music.note"_sym, white(0.4));
    }
    if (current_.sourceIcon && !current_.sourceIcon->isNull()) {
        const QRectF badge(tile.left() - kBadgeOffset, tile.bottom() - kBadgeSide + kBadgeOffset, kBadgeSide, kBadgeSide);
        const QPainterPath badgeShape = continuousCorners::roundedRect(badge, kBadgeRadius);
        painter.fillPath(continuousCorners::roundedRect(badge.translated(0, 1).adjusted(-1, -1, 1, 1), kBadgeRadius + 1),
                         QColor::fromRgbF(0, 0, 0, 0.4));
        painter.save();
        painter.setClipPath(badgeShape, Qt::IntersectClip);
        painter.drawImage(badge, *current_.sourceIcon);
        painter.restore();
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.25), 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(badgeShape);
    }
}

void FocusedMedia::paintTexts(QPainter& painter) const
{
    const double left = tileFrame().right() + spacing;
    const double width = std::max(0.0, this->width() - left);
    const QFont titleFont = notchFont(15, QFont::DemiBold);
    const QFont artistFont = notchFont(12);
    const double titleHeight = lineHeight(titleFont);
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left, 0, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont).elidedText(current_.title, Qt::ElideRight, width));
    painter.setFont(artistFont);
    painter.setPen(white(0.65));
    painter.drawText(QRectF(left, titleHeight + kTextSpacing, width, lineHeight(artistFont)), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(artistFont).elidedText(current_.artist, Qt::ElideRight, width));
}

void FocusedMedia::paintEmptyState(QPainter& painter) const
{
    const QFont headingFont = notchFont(12, QFont::Medium);
    const QFont hintFont = notchFont(11);
    const QString hintText = hint(available_);
    const QRectF hintBounds = QFontMetricsF(hintFont).boundingRect(QRectF(0, 0, width(), 1000),
                                                                  Qt::AlignHCenter | Qt::TextWordWrap, hintText);
    const double symbol = 22;
    const double total = symbol + 4 + lineHeight(headingFont) + 4 + hintBounds.height();
    double y = (height() - total) / 2;
    drawSymbol(painter, QRectF(width() / 2.0 - symbol / 2, y, symbol, symbol), "music.note"_sym, white(0.35));
    y += symbol + 4;
    painter.setFont(headingFont);
    painter.setPen(white(0.7));
    painter.drawText(QRectF(0, y, width(), lineHeight(headingFont)), Qt::AlignCenter, heading(available_));
    y += lineHeight(headingFont) + 4;
    painter.setFont(hintFont);
    painter.setPen(white(0.4));
    painter.drawText(QRectF(0, y, width(), hintBounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, hintText);
}

} // namespace quorvel
