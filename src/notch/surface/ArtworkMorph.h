#pragma once

#include "design/AnimatedValue.h"
#include "notch/PanelState.h"

#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace quorvel {

class ArtworkTile;
class CollapsedContent;
class ExpandedContentHost;
class NotchRootView;
class NotchViewModel;

// The artwork flying between the media peek's thumbnail and the open panel's media tile as the panel
// opens and closes, on the panel's own state animation. It is a small child of the root view above the
// panel's content, alive only while the picture travels: it draws one picture scaled once (the tile's
// own), moved and rounded per frame inside the silhouette, while both ends leave their places empty.
// Without a picture at both ends (no artwork, no media module, the placeholder or the empty state)
// nothing travels and each end comes and goes with its own content.
class ArtworkMorph : public QWidget {
    Q_OBJECT
public:
    ArtworkMorph(NotchRootView& root, NotchViewModel& viewModel, CollapsedContent& collapsed, ExpandedContentHost& host);

    // The travelling frame and corner radius at `progress` (0 at `from`, 1 at `to`; a spring's
    // overshoot goes past).
    static QRectF frameAt(const QRectF& from, const QRectF& to, double progress);
    static double radiusAt(double from, double to, double progress);

    // Around the root view's content switch for a change to `next`: `leaving` before the old content
    // goes (a closing panel's tile is hidden before the content is pictured), `arriving` after the new
    // content is built. `animated` false ends any travel at once.
    void leaving(const PanelState& next, bool animated);
    void arriving(const PanelState& next, const Animation& animation, bool animated);

    bool isTravelling() const { return travelling_; }
    double progress() const { return travel_.value(); }
    // In the root view's coordinates.
    QRectF currentFrame() const;
    double currentRadius() const;
    // The tile of the open panel's media view, if it has one.
    ArtworkTile* panelTile() const;
    // The media peek's thumbnail in the root view's coordinates.
    QRectF thumbnailFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Direction { opening, closing };
    void travel(Direction direction, const QRectF& from, double fromRadius, const QPixmap& picture, const Animation& animation);
    QRectF destination() const;
    double destinationRadius() const;
    void stepped();
    void land();

    NotchRootView& root_;
    NotchViewModel& viewModel_;
    CollapsedContent& collapsed_;
    ExpandedContentHost& host_;
    PanelState state_;
    bool travelling_ = false;
    bool opensFromThumbnail_ = false;
    Direction direction_ = Direction::opening;
    QPointer<ArtworkTile> tile_;
    QRectF from_;
    double fromRadius_ = 0;
    QPixmap picture_;
    AnimatedValue travel_;
};

} // namespace quorvel
