#include "notch/surface/ArtworkMorph.h"

#include "design/RoundedPicture.h"
#include "modules/ArtworkTile.h"
#include "notch/NotchViewModel.h"
#include "notch/surface/CollapsedContent.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/NotchShape.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace quorvel {

ArtworkMorph::ArtworkMorph(NotchRootView& root, NotchViewModel& viewModel, CollapsedContent& collapsed,
                           ExpandedContentHost& host)
    : QWidget(&root)
    , root_(root)
    , viewModel_(viewModel)
    , collapsed_(collapsed)
    , host_(host)
{
    setObjectName(QStringLiteral("ArtworkMorph"));
    // The widget is raised above the panel's content, so clicks have to pass through it to what
    // lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    travel_.setOnFrame([this] { stepped(); });
    hide();
}

QRectF ArtworkMorph::frameAt(const QRectF& from, const QRectF& to, double progress)
{
    // Progress is not clamped, so the position may overshoot, but the size is held at 0 or more.
    // Shrinking from 100 to 10 at a progress of 1.2 gives 100 - 108 = -8, which becomes 0.
    const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
    return QRectF(QPointF(mix(from.left(), to.left()), mix(from.top(), to.top())),
                  QSizeF(std::max(0.0, mix(from.width(), to.width())), std::max(0.0, mix(from.height(), to.height()))));
}

double ArtworkMorph::radiusAt(double from, double to, double progress)
{
    return std::max(0.0, from + (to - from) * progress);
}

ArtworkTile* ArtworkMorph::panelTile() const
{
    // The search goes through all descendants of the content and is made anew on each call, so no
    // pointer to a replaced panel is kept here.
    QWidget* content = host_.content();
    return content ? content->findChild<ArtworkTile*>() : nullptr;
}

QRectF ArtworkMorph::thumbnailFrame() const
{
    const std::optional<NotchMetrics>& metrics = viewModel_.metrics();
    // Uses the peek's own size instead of the surface's current one, so the target does not shift
    // while the silhouette animates. The surface is centred at the top edge: a root 600 wide with
    // a surface 200 wide puts its left side at 300 - 100 = 200.
    const QSizeF size = NotchRootView::surfaceSize(PanelState::mediaPeek(), metrics);
    const QRectF surface(root_.width() / 2.0 - size.width() / 2, 0, size.width(), size.height());
    const QMarginsF padding = NotchRootView::contentPadding(NotchRootView::Content::collapsed, metrics);
    return CollapsedContent::thumbnailFrame(surface.marginsRemoved(padding));
}

void ArtworkMorph::leaving(const PanelState& next, bool animated)
{
    const PanelState previous = state_;
    // Stored before any return below, so that the next change sees the right previous state even
    // when nothing flies.
    state_ = next;
    // Only the media peek shows a thumbnail; every other change leaves each end to its content.
    opensFromThumbnail_ = animated && previous == PanelState::mediaPeek() && next.isExpanded()
        && (travelling_ || collapsed_.hasArtwork());
    ArtworkTile* tile = previous.isExpanded() ? panelTile() : nullptr;
    const bool closes = animated && tile && tile->hasPicture() && next == PanelState::mediaPeek() && collapsed_.hasArtwork();
    if (!closes) {
        // A flight still under way is kept if an opening follows, because `arriving` takes over
        // from its current frame. In every other case it ends here.
        if (!opensFromThumbnail_)
            land();
        return;
    }
    // Both values are read before `tile_` is cleared and the travel restarts, since the current
    // frame depends on the old end point and progress.
    const QRectF from = travelling_ ? currentFrame() : tile->frameIn(&root_);
    const double radius = travelling_ ? currentRadius() : tile->look().radius;
    // Hidden now, before the leaving content is pictured with its tile in it.
    tile->setPictureHidden(true);
    collapsed_.setThumbnailHidden(true);
    // `land` shows the picture of `tile_` again, so clearing it keeps the leaving tile empty for
    // the rest of its life in the closing content.
    tile_ = nullptr;
    travel(Direction::closing, from, radius, tile->picture(root_.devicePixelRatioF()), viewModel_.stateAnimation());
}

void ArtworkMorph::arriving(const PanelState& next, const Animation& animation, bool animated)
{
    if (!animated || !next.isExpanded() || !opensFromThumbnail_)
        return;
    // The note is good for one opening only.
    opensFromThumbnail_ = false;
    ArtworkTile* tile = panelTile();
    // The new panel has nowhere for the picture to go. `leaving` may have kept an earlier flight
    // alive for this opening, so it is ended here.
    if (!tile || !tile->hasPicture()) {
        land();
        return;
    }
    const QRectF from = travelling_ ? currentFrame() : thumbnailFrame();
    const double radius = travelling_ ? currentRadius() : CollapsedContent::thumbnailRadius;
    tile_ = tile;
    tile->setPictureHidden(true);
    collapsed_.setThumbnailHidden(true);
    travel(Direction::opening, from, radius, tile->picture(root_.devicePixelRatioF()), animation);
}

void ArtworkMorph::travel(Direction direction, const QRectF& from, double fromRadius, const QPixmap& picture,
                          const Animation& animation)
{
    // `stepped` does nothing while the flag is false. Otherwise a frame reported by the jump, with
    // no animation running, would count as an arrival and call `land`.
    travelling_ = false; // restarting from 0 is not a landing
    travel_.jumpTo(0);
    direction_ = direction;
    from_ = from;
    fromRadius_ = fromRadius;
    picture_ = picture;
    travelling_ = true;
    travel_.animateTo(1, animation);
    raise();
    show();
    // Places the widget before its first paint, and lands at once if the animation is already
    // over.
    stepped();
}

QRectF ArtworkMorph::destination() const
{
    if (direction_ == Direction::closing)
        return thumbnailFrame();
    // `tile_` becomes null by itself when the tile is destroyed. The start frame then stands in
    // until the next step lands the picture.
    return tile_ ? tile_->frameIn(&root_) : from_;
}

double ArtworkMorph::destinationRadius() const
{
    if (direction_ == Direction::closing)
        return CollapsedContent::thumbnailRadius;
    return tile_ ? tile_->look().radius : fromRadius_;
}

QRectF ArtworkMorph::currentFrame() const
{
    return frameAt(from_, destination(), travel_.value());
}

double ArtworkMorph::currentRadius() const
{
    return radiusAt(fromRadius_, destinationRadius(), travel_.value());
}

void ArtworkMorph::stepped()
{
    if (!travelling_)
        return;
    // The panel's content was rebuilt under an opening picture: the tile it flew to is gone.
    if (!travel_.isAnimating() || (direction_ == Direction::opening && !tile_)) {
        land();
        return;
    }
    // Rounded outwards to whole pixels, with one more on each side for the smoothed edges: a left
    // side of 10.4 becomes 10, then 9.
    const QRect area = currentFrame().toAlignedRect().adjusted(-1, -1, 1, 1);
    if (area != geometry())
        setGeometry(area);
    update();
}

void ArtworkMorph::land()
{
    // Makes repeated calls harmless, so callers need not check whether anything is travelling.
    if (!travelling_)
        return;
    travelling_ = false;
    if (tile_)
        tile_->setPictureHidden(false);
    tile_ = nullptr;
    collapsed_.setThumbnailHidden(false);
    picture_ = QPixmap();
    hide();
}

void ArtworkMorph::paintEvent(QPaintEvent*)
{
    if (!travelling_ || picture_.isNull())
        return;
    QPainter painter(this);
    painter.translate(-pos());
    const QRectF frame = currentFrame();
    // Inside the silhouette as it stands in this frame, like everything else the notch shows.
    std::optional<QPainterPath> silhouette;
    if (!root_.silhouetteCovers(frame.toAlignedRect()))
        silhouette = NotchShape(root_.currentCornerRadius()).path(root_.surfaceRect());
    drawRoundedPicture(painter, frame, currentRadius(), silhouette ? &*silhouette : nullptr,
                       [&](QPainter& canvas) { canvas.drawPixmap(frame, picture_, picture_.rect()); });
}

} // namespace quorvel
