/*
 * Shows the manager's current record as artwork, two lines of text, an optional progress bar and
 * three transport buttons, or a centred message when there is no track. currentChanged() is the
 * one way in for new data: it copies the record, creates or deletes the bar, starts the row change
 * and lays everything out again. Painting then works from the copies and from one row value
 * running from 0 to 1, which cross-fades the texts and can also drive the bar's presence. The
 * buttons send commands to the manager and leave the local record alone.
 */
#include "modules/FocusedMedia.h"

#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "design/SymbolPainter.h"
#include "modules/ArtworkTile.h"
#include "modules/FocusedScrubber.h"
#include "modules/FocusedTransportButton.h"
#include "services/NowPlayingManager.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {
constexpr double kTransportSpacing = 8;
constexpr double kTextSpacing = 2;
constexpr double kRowResponse = 0.3;

const QFont& titleFont()
{
    static const QFont font = notchFont(15, QFont::DemiBold);
    return font;
}

// Inter has no rounded design; the artist line uses the regular one.
const QFont& artistFont()
{
    static const QFont font = notchFont(12);
    return font;
}
} // namespace

FocusedMedia::FocusedMedia(NowPlayingManager& media, QWidget* parent)
    : QWidget(parent)
    , media_(&media)
    , current_(media.current())
    , available_(media.isAvailable())
    , tile_(new ArtworkTile(ArtworkTile::focused, this))
    , previous_(new FocusedTransportButton("backward.fill"_sym, 15, false, this))
    , playPause_(new FocusedTransportButton(media.isPlaying() ? "pause.fill"_sym : "play.fill"_sym, 18, true, this))
    , next_(new FocusedTransportButton("forward.fill"_sym, 15, false, this))
    , rowChange_(1)
{
    // Each step of the row value repaints the texts; the bar follows it only if it came in with
    // this change, otherwise it would blink on a mere change of track.
    rowChange_.setOnFrame([this] {
        if (scrubber_ && barFadingIn_)
            scrubber_->setPresence(rowChange_.value());
        update();
    });
    // The manager is held through a QPointer, which turns null if it is destroyed, so the click
    // handlers check it before sending.
    connect(previous_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::previousTrack); });
    connect(playPause_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::togglePlayPause); });
    connect(next_, &QAbstractButton::clicked, this, [this] { if (media_) media_->send(MediaAdapterEngine::Command::nextTrack); });
    connect(&media, &NowPlayingManager::currentChanged, this, [this] { currentChanged(); });
    connect(&media, &NowPlayingManager::isAvailableChanged, this, [this] { currentChanged(); });
    connect(&media, &NowPlayingManager::isPlayingChanged, this, [this](bool playing) {
        playPause_->setSymbol(playing ? "pause.fill"_sym : "play.fill"_sym);
    });
    // Run once by hand, as no signal comes for the state the manager already has. The record
    // before and after is the same here, so no row change starts.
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
    // Both are taken before current_ and available_ are overwritten; startRowChange() compares the
    // old state with the new one.
    const NowPlaying before = current_;
    const bool hadTrack = showsTrack();
    current_ = media_->current();
    available_ = media_->isAvailable();
    tile_->setRecord(current_);
    tile_->setShown(showsTrack());
    // Without a positive duration there is nothing to measure progress against, so the track is
    // shown without a bar.
    const bool bar = showsTrack() && current_.duration > 0;
    if (bar && !scrubber_) {
        // Made on demand. A child added to a parent that is already visible stays hidden until
        // show() is called.
        scrubber_ = new FocusedScrubber(*media_, this);
        scrubber_->show();
    } else if (!bar && scrubber_) {
        // The pointer is cleared along with the deletion, because relayout(), the frame callback
        // and scrubber() use null to mean that there is no bar.
        delete scrubber_;
        scrubber_ = nullptr;
    }
    for (FocusedTransportButton* button : transportButtons())
        button->setVisible(showsTrack());
    // Comes after the bar is made or deleted, since it looks at scrubber_ to decide whether a bar
    // fades in.
    startRowChange(before, hadTrack);
    relayout();
    update();
}

// Keeps the old texts for the cross-fade and restarts the row value. A bar fades in when the
// record before had no duration, or when its earlier fade was still unfinished, so a second quick
// change doesn't make it jump to full strength.
void FocusedMedia::startRowChange(const NowPlaying& before, bool hadTrack)
{
    // The spring belongs to the playing row: entering or leaving the empty state swaps at once.
    if (!hadTrack || !showsTrack() || before == current_)
        return;
    // Texts that stayed the same are not faded against themselves.
    if (before.title != current_.title || before.artist != current_.artist) {
        previousTitle_ = before.title;
        previousArtist_ = before.artist;
    } else {
        previousTitle_ = current_.title;
        previousArtist_ = current_.artist;
    }
    // A bar that comes with the change fades in with the row; one already there stays as it is.
    barFadingIn_ = scrubber_ && ((barFadingIn_ && rowChange_.value() < 1) || !(before.duration > 0));
    // Back to 0 first: a change that arrives during another one starts a whole new fade from the
    // latest old texts.
    rowChange_.jumpTo(0);
    rowChange_.animateTo(1, Animation::spring(scaled(kRowResponse), 1.0));
    if (barFadingIn_)
        scrubber_->setPresence(0);
}

QRectF FocusedMedia::area() const
{
    // Takes the overhang off again: a view 142 high has its area from 30 to 112, which is 82 high.
    return QRectF(rect()).marginsRemoved(QMarginsF(overhang));
}

QRectF FocusedMedia::tileFrame() const
{
    const ArtworkTile::Look& look = ArtworkTile::focused;
    const QRectF box = area();
    // Centred vertically in the area and moved right by the badge offset, which leaves that much
    // room at the tile's left.
    return {box.left() + look.badgeOffset, box.top() + (box.height() - look.side) / 2, look.side, look.side};
}

void FocusedMedia::resizeEvent(QResizeEvent*)
{
    relayout();
}

void FocusedMedia::relayout()
{
    tile_->setFrame(tileFrame());
    const double left = tileFrame().right() + spacing;
    const double width = std::max(0.0, area().right() - left);
    // Laid out from the bottom up: the buttons stand on the area's lower edge, in a row as high as
    // the prominent button, and the bar is placed from their top.
    double y = area().bottom() - FocusedTransportButton::frameSide(true);
    double x = left;
    for (FocusedTransportButton* button : transportButtons()) {
        const int side = button->width();
        // Smaller buttons are centred in the row: one with a side of 30 sits (34 - 30) / 2 = 2
        // below the top of the 34 high row. The three start at left, left + 38 and left + 80.
        button->move(qRound(x), qRound(y + (FocusedTransportButton::frameSide(true) - side) / 2.0));
        x += side + kTransportSpacing;
    }
    if (scrubber_) {
        const double top = y - kTextSpacing - scrubber_->height();
        // toAlignedRect() rounds outwards to whole pixels, so the bar's widget is never smaller
        // than the space worked out for it.
        scrubber_->setGeometry(QRectF(left, top, width, scrubber_->height()).toAlignedRect());
    }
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
    tile_->paint(painter);
    paintTexts(painter);
}

void FocusedMedia::paintTexts(QPainter& painter) const
{
    // Equal texts are drawn once at full strength. Faded against themselves they would dim midway:
    // two layers at 0.5 cover only 1 - 0.5 * 0.5 = 0.75.
    const bool fading = rowChange_.value() < 1 && (previousTitle_ != current_.title || previousArtist_ != current_.artist);
    if (!fading) {
        paintTextPair(painter, current_.title, current_.artist, 1);
        return;
    }
    const double change = std::clamp(rowChange_.value(), 0.0, 1.0);
    paintTextPair(painter, previousTitle_, previousArtist_, 1 - change);
    paintTextPair(painter, current_.title, current_.artist, change);
}

void FocusedMedia::paintTextPair(QPainter& painter, const QString& title, const QString& artist, double opacity) const
{
    if (opacity <= 0)
        return;
    const double left = tileFrame().right() + spacing;
    // A view narrower than the tile gives a width of 0 instead of a negative one.
    const double width = std::max(0.0, area().right() - left);
    const double top = area().top();
    const double titleHeight = lineHeight(titleFont());
    painter.save();
    painter.setOpacity(opacity);
    painter.setFont(titleFont());
    painter.setPen(Qt::white);
    painter.drawText(QRectF(left, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, width));
    painter.setFont(artistFont());
    painter.setPen(white(0.65));
    painter.drawText(QRectF(left, top + titleHeight + kTextSpacing, width, lineHeight(artistFont())), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(artistFont()).elidedText(artist, Qt::ElideRight, width));
    painter.restore();
}

void FocusedMedia::paintEmptyState(QPainter& painter) const
{
    const QFont headingFont = notchFont(12, QFont::Medium);
    const QFont hintFont = notchFont(11);
    const QString hintText = hint(available_);
    const QRectF box = area();
    // The height of 1000 is only room for the text to wrap in; the height of the returned bounds
    // is what the hint needs at this width.
    const QRectF hintBounds = QFontMetricsF(hintFont).boundingRect(QRectF(0, 0, box.width(), 1000),
                                                                  Qt::AlignHCenter | Qt::TextWordWrap, hintText);
    const double symbol = 22;
    // Symbol, heading and hint are measured as one block with gaps of 4, so that the block as a
    // whole is centred and a hint wrapping onto more lines moves the symbol up.
    const double total = symbol + 4 + lineHeight(headingFont) + 4 + hintBounds.height();
    double y = box.top() + (box.height() - total) / 2;
    drawSymbol(painter, QRectF(box.center().x() - symbol / 2, y, symbol, symbol), "music.note"_sym, white(0.35));
    y += symbol + 4;
    painter.setFont(headingFont);
    painter.setPen(white(0.7));
    painter.drawText(QRectF(box.left(), y, box.width(), lineHeight(headingFont)), Qt::AlignCenter, heading(available_));
    y += lineHeight(headingFont) + 4;
    painter.setFont(hintFont);
    painter.setPen(white(0.4));
    painter.drawText(QRectF(box.left(), y, box.width(), hintBounds.height()), Qt::AlignHCenter | Qt::TextWordWrap, hintText);
}

} // namespace quorvel
