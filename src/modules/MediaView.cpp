/*
 * Shows the current track beside its artwork, or a heading and a hint when there is none. The
 * manager's signals update a local copy of the track and its availability; relayout and painting
 * work from that copy, so they agree with each other between signals. Title and artist are painted
 * straight onto this widget, while the scrubber and the buttons are child widgets placed by
 * relayout. Both sides compute the same vertical stack, so a change to its spacing has to be made
 * in relayout and in paintTexts.
 */
#include "modules/MediaView.h"

#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/SymbolName.h"
#include "modules/ArtworkTile.h"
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
// Room kept free to the left of the tile and, in the minimum height, above and below it.
constexpr double kBadgeOffset = ArtworkTile::columns.badgeOffset;

const QFont& titleFont()
{
    // Built on first use, when the application object already exists, and then shared by measuring
    // and painting so that both use the same font.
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

QString elided(const QString& text, const QFont& font, double width)
{
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

double wrappedHeight(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    // The rectangle is far taller than the text needs, so only the width limits the wrapping and
    // the result is the real height of the wrapped lines.
    return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap, text).height();
}

} // namespace

MediaView::MediaView(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , current_(media.current())
    , available_(media.isAvailable())
    , tile_(new ArtworkTile(ArtworkTile::columns, this))
    , previous_(new TransportButton("backward.fill"_sym, 13, this))
    , playPause_(new TransportButton(media.isPlaying() ? "pause.fill"_sym : "play.fill"_sym, 15, this))
    , next_(new TransportButton("forward.fill"_sym, 13, this))
{
    tile_->setRecord(current_);
    // Makes one click handler per command. The command is captured by value because the handler
    // outlives this call, and the manager is checked at each click because it can be destroyed
    // before the view.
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
    // Availability shares the handler for track changes, which compares both against the stored
    // copy.
    connect(&media, &NowPlayingManager::isAvailableChanged, this, &MediaView::currentChanged);
    connect(&media, &NowPlayingManager::isPlayingChanged, this, &MediaView::playingChanged);
    // Comes last because it needs the tile, the buttons and the stored track, and it decides
    // whether a scrubber exists from the start.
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
    const double side = ArtworkTile::columns.side;
    // Centred vertically; the left offset leaves space for the overhang and the badge.
    return QRectF(leadingOverhang + kBadgeOffset, (height() - side) / 2, side, side);
}

bool MediaView::hasArtwork() const
{
    return tile_->hasPicture();
}

void MediaView::currentChanged()
{
    if (!media_)
        return;
    const NowPlaying now = media_->current();
    tile_->setRecord(now);
    // Compared before the copy is overwritten. Only these changes can add or remove the scrubber
    // or the buttons; a new title of the same duration just needs a repaint.
    const bool shape = now.duration != current_.duration || now.hasContent() != current_.hasContent()
        || media_->isAvailable() != available_;
    current_ = now;
    available_ = media_->isAvailable();
    if (shape)
        relayout();
    // Needed even after a relayout, since moving the children does not by itself redraw the
    // painted texts.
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
    // A view too narrow for any text gets a width of zero rather than a negative one, and
    // paintTexts then draws no text.
    return QRectF(left, 0, std::max(0.0, width() - left), height());
}

// Brings the child widgets in line with the stored track, then stacks them centred in the height.
// After each run a scrubber exists exactly when a track with a positive duration is shown, so a
// mere resize never creates one and the manager is dereferenced only while it is alive.
void MediaView::relayout()
{
    tile_->setFrame(tileFrame());
    const bool track = showsTrack(available_, current_);
    const bool bar = track && current_.duration > 0;
    if (bar && !scrubber_) {
        scrubber_ = new ProgressScrubber(*media_, this);
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        scrubber_->show();
    } else if (!bar && scrubber_) {
        delete scrubber_;
        scrubber_ = nullptr;
    }
    for (TransportButton* button : transportButtons())
        button->setVisible(track);
    // The heading and hint are painted, so there are no more widgets to place.
    if (!track)
        return;

    const QRectF column = textColumn();
    const double titleLine = lineHeight(titleFont());
    const double artistLine = lineHeight(artistFont());
    // Height of the whole stack, including the two text lines that paintTexts draws. With text
    // lines of 16 and 13 and a button of 24, the total is 16 + 2 + 13 + 2 + 1 + 24 = 58; in a
    // height of 90 the title starts at 16 and the buttons at 50, leaving 16 below them.
    double total = titleLine + kColumnSpacing + artistLine + kColumnSpacing + kTransportPadding + TransportButton::side;
    if (scrubber_)
        total += kScrubberPadding + scrubber_->sizeHint().height() + kColumnSpacing;
    // Skips the two painted lines to reach the first child widget.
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
    const double side = ArtworkTile::columns.side;
    // Fits the tile and the three buttons with their two gaps; the texts add nothing because they
    // are elided or wrapped to whatever width there is.
    const double width = leadingOverhang + kBadgeOffset + side + spacing + 3 * TransportButton::side + 2 * kTransportSpacing;
    return QSize(static_cast<int>(width), static_cast<int>(side + 2 * kBadgeOffset));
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
    // Painting through this widget's painter lets the tile draw beyond its own frame, and doing it
    // first keeps the texts on top.
    tile_->paint(painter);
    paintTexts(painter);
}

void MediaView::paintTexts(QPainter& painter) const
{
    const QRectF column = textColumn();
    if (column.width() <= 0)
        return;
    if (showsTrack(available_, current_)) {
        // Must add up to the same total as in relayout, or the texts drift away from the bar and
        // the buttons.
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
    // The hint may take several lines, so its wrapped height is measured first to centre it
    // together with the heading.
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
