#pragma once

#include "design/AnimatedValue.h"
#include "design/ContentTransition.h"
#include "design/NotchEntrance.h"
#include "notch/NotchMetrics.h"
#include "notch/PanelState.h"
#include "notch/surface/AmbientGlow.h"
#include "notch/surface/ExpandedContentFactory.h"

#include <QMarginsF>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

namespace quorvel {

class AccessibilityPreferences;
class ActivityContent;
class AppSettings;
class ArtworkMorph;
class BatteryMonitor;
class CollapsedContent;
class ExpandedContentHost;
class NotchViewModel;
class NowPlayingManager;

// The one view of the notch panel. It fills the fixed panel window and draws, hanging from the top
// centre, the black silhouette whose size and corner radius follow the view model's state with its
// animation; inside it the content of the state (the collapsed strip or the activity readout, or the
// open panel's widgets, built afresh for each opening and held by an ExpandedContentHost), a faint rim
// while expanded, and around it the artwork's glow while music plays. Pointer hover and
// file drags over the silhouette reach the view model here.
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    enum class Content { collapsed, activity, expanded };

    // `media` and `battery` may be absent (no media or battery parts are drawn then).
    NotchRootView(NotchViewModel& viewModel, AppSettings& settings, AccessibilityPreferences& a11y,
                  NowPlayingManager* media = nullptr, BatteryMonitor* battery = nullptr, QWidget* parent = nullptr);
    ~NotchRootView() override;

    // The silhouette moved or changed its size (the host re-applies the window's shape).
    std::function<void()> onSilhouetteChanged;
    // Takes the files of a drop; answers whether any of them could be taken.
    std::function<bool(const QMimeData&)> dropHandler;
    // The pointer's global position; the screens' pointer by default.
    std::function<QPoint()> pointerLocation;

    // Builds the expanded panel's content each time the panel opens; without one the panel opens empty.
    void setContentFactory(ExpandedContentFactory factory);
    // The content of the open panel; none while it is closed.
    QWidget* expandedContent() const;
    ExpandedContentHost* contentHost() const { return host_; }
    // Where the open panel's content or its leaving picture is drawn, in this view's coordinates.
    QRect expandedContentArea() const;

    // The silhouette as drawn now, in this view's coordinates.
    QRectF surfaceRect() const;
    double currentCornerRadius() const { return radius_.value(); }
    // Whether the silhouette as it stands covers all of `area` (this view's coordinates).
    bool silhouetteCovers(const QRect& area) const;
    QRegion silhouetteRegion() const;
    // Everything drawn: the silhouette and the glow around it while it shows.
    QRectF paintedBounds() const;
    Content shownContent() const { return shownContent_; }
    bool isDropTargeted() const { return isDropTargeted_; }
    bool isAnimating() const;

    static constexpr double expandedRadius = 26;
    static constexpr double collapsedRadius = 10;

    static double cornerRadius(const PanelState& state);
    // The surface's size: the drawn 240 x 32 notch until the screen is measured.
    static QSizeF surfaceSize(const PanelState& state, const std::optional<NotchMetrics>& metrics);
    // The camera housing's width, kept clear of drawing; 0 without a hardware notch.
    static double deadZone(const std::optional<NotchMetrics>& metrics);
    static Content content(const PanelState& state);
    // The space between the surface's edge and its content.
    static QMarginsF contentPadding(Content content, const std::optional<NotchMetrics>& metrics);
    static ContentTransition transition(Content content, bool reduceMotion);
    // A drag over the surface counts as hover; when it ends, the open panel stays open.
    static bool hoverForDropTarget(bool isDropTargeted, const PanelState& state);
    // Only drags that carry local files are taken.
    static bool acceptsDrag(const QMimeData* mime);
    // The part of a silhouette that stays opaque black whatever its edges, rim and glow do: a frame
    // that only moves the edges leaves it as it is.
    static QRegion steadyInterior(const QRectF& surface, double cornerRadius);
    // The rim as drawn, for a silhouette of `size` at the origin.
    static QPainterPath rimBand(const QSizeF& size, double cornerRadius);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void observe();
    void stateChanged(const PanelState& state, bool animated);
    void switchContent(Content next, const Animation& animation, bool animated);
    void buildExpandedContent();
    void settingsChanged();
    void updateGlowInput();
    void surfaceMoved();
    void silhouetteSettled();
    void repaintSurface();
    // A part's own change: at rest only what it inks, before and after, is drawn afresh.
    void repaintParts();
    // Only the edges changed (size, radius, rim, glow): the steady black inside is left alone.
    void repaintEdges();
    bool paintsParts() const;
    // Where the collapsed strip and the activity readout draw now; empty while they draw nothing.
    QRegion partsArea() const;
    void followGlowPresence();
    // Whether the pointer is over the silhouette; crossing events may be stale, so without a fresh
    // position from a move the pointer is asked where it is, except after a leave that is trusted.
    void updateHover(std::optional<QPoint> globalPosition = std::nullopt);
    void setDropTargeted(bool targeted);
    void placeExpandedContent();
    void clipExpandedContent();
    NotchEntrance& entrance(Content content);
    const NotchEntrance& entrance(Content content) const;
    bool reduceMotion() const;
    QRectF contentRect(Content content) const;
    struct Outline {
        QSizeF size;
        double radius = -1;
        QPainterPath silhouette;
        QPainterPath rim; // built when first drawn
        QRegion region; // made when first asked for, where the silhouette is then
        QPointF regionOrigin;
    };
    const Outline& outline() const;
    const QPainterPath& silhouettePath() const;
    const QPainterPath& rimPath() const;

    NotchViewModel& viewModel_;
    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    QPointer<NowPlayingManager> media_;

    AnimatedValue width_;
    AnimatedValue height_;
    AnimatedValue radius_;
    AnimatedValue rim_;
    AmbientGlow glow_;

    CollapsedContent* collapsed_;
    ActivityContent* activity_;
    NotchEntrance collapsedEntrance_;
    NotchEntrance activityEntrance_;
    NotchEntrance expandedEntrance_;
    Content shownContent_ = Content::collapsed;
    ExpandedContentFactory contentFactory_;
    // The host's parent, cut to the part of the content's area that the silhouette's bounds hold:
    // the host's mask then changes only its corners, and a frame repaints no content the silhouette
    // does not reach.
    QWidget* contentClip_;
    ExpandedContentHost* host_;
    ArtworkMorph* artworkMorph_;

    bool pointerInside_ = false;
    // Where crossing events are true but the pointer is not seen outside the window (XWayland), a
    // leave holds until the pointer comes back.
    const bool trustLeaveEvents_;
    bool pointerGone_ = false;
    bool isDropTargeted_ = false;
    bool silhouetteNotifyPending_ = false;
    bool clipPending_ = false;
    bool glowShown_ = false;
    QRectF lastPainted_;
    QRegion lastParts_;
    QRect contentArea_;
    QRectF lastSurface_;
    double lastRadius_ = 0;
    mutable Outline outline_;
};

} // namespace quorvel
