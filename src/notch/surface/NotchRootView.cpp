#include "notch/surface/NotchRootView.h"

#include "design/AccessibilityPreferences.h"
#include "design/AnimationTicker.h"
#include "design/ContinuousCorners.h"
#include "design/Scaled.h"
#include "foundation/MainQueue.h"
#include "modules/FileDragSource.h"
#include "notch/NotchViewModel.h"
#include "notch/surface/ActivityContent.h"
#include "notch/surface/ArtworkMorph.h"
#include "notch/surface/CollapsedContent.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchShape.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/WindowShaper.h"
#include "preferences/AppSettings.h"
#include "services/NowPlayingManager.h"

#include <QDragEnterEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel {

namespace {
constexpr double kRimOpacity = 0.09;
constexpr double kExpandedSide = 20;
constexpr double kExpandedBelowNotch = 8;
constexpr double kExpandedTopWithoutMetrics = 40;
constexpr double kExpandedBottom = 12;
constexpr double kExpandedExitScale = 0.94;
constexpr double kExpandedExitResponse = 0.32;
// The rim and the antialiased outline lie within this distance of the silhouette's sides and bottom.
constexpr double kEdgeBand = 2;

// False without metrics as well, so callers need no separate check before choosing the layout for
// a plain screen.
bool hasHardwareNotch(const std::optional<NotchMetrics>& metrics)
{
    return metrics && metrics->hasHardwareNotch;
}
} // namespace

NotchRootView::NotchRootView(NotchViewModel& viewModel, AppSettings& settings, AccessibilityPreferences& a11y,
                             NowPlayingManager* media, BatteryMonitor* battery, QWidget* parent)
    : QWidget(parent)
    , viewModel_(viewModel)
    , settings_(settings)
    , a11y_(a11y)
    , media_(media)
    , collapsed_(new CollapsedContent(media, battery, this))
    , activity_(new ActivityContent(viewModel.activities(), this))
    , contentClip_(new QWidget(this))
    , host_(new ExpandedContentHost(contentClip_))
    , artworkMorph_(new ArtworkMorph(*this, viewModel, *collapsed_, *host_))
    , trustLeaveEvents_(platform::isInstalled<platform::WindowShaper>()
                        && platform::get<platform::WindowShaper>().panelHosting().trustLeaveEvents)
{
    setObjectName(QStringLiteral("NotchRootView"));
    contentClip_->setObjectName(QStringLiteral("ExpandedContentClip"));
    contentClip_->resize(0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    pointerLocation = [] {
        // Without a pointer to ask, a point no silhouette contains: only moves then tell the hover.
        if (!platform::isInstalled<platform::Screens>())
            return QPoint(-1, -1);
        return platform::get<platform::Screens>().pointerLocation().toPoint();
    };

    for (AnimatedValue* value : {&width_, &height_, &radius_})
        value->setOnFrame([this] { surfaceMoved(); });
    rim_.setOnFrame([this] { repaintEdges(); });
    glow_.setOnFrame([this] { repaintEdges(); });
    for (NotchEntrance* part : {&collapsedEntrance_, &activityEntrance_})
        part->setOnFrame([this] { repaintSurface(); });
    // The open panel's content is the host's to draw.
    expandedEntrance_.setOnFrame([this] { repaintEdges(); });
    collapsed_->setOnChange([this] { repaintParts(); });
    activity_->setOnChange([this] { repaintParts(); });

    observe();
    settingsChanged();
    stateChanged(viewModel_.panelState(), false);
}

NotchRootView::~NotchRootView() = default;

// Decisions -------------------------------------------------------------------------------------

double NotchRootView::cornerRadius(const PanelState& state)
{
    return state.isExpanded() ? expandedRadius : collapsedRadius;
}

// Without metrics the size is the same 240 by 32 for every state.
QSizeF NotchRootView::surfaceSize(const PanelState& state, const std::optional<NotchMetrics>& metrics)
{
    if (!metrics)
        return QSizeF(240, 32);
    return metrics->size(state);
}

// The width taken up by a hardware notch, handed to both painted contents by stateChanged; 0 when
// there is none.
double NotchRootView::deadZone(const std::optional<NotchMetrics>& metrics)
{
    return hasHardwareNotch(metrics) ? metrics->notchSize.width() : 0;
}

NotchRootView::Content NotchRootView::content(const PanelState& state)
{
    if (state.isExpanded())
        return Content::expanded;
    // A media peek keeps the collapsed content, which shows its glyph instead; other peeks get the
    // activity content. isPeek is tested first because peekValue is dereferenced.
    if (state.isPeek() && !state.peekValue()->isMedia())
        return Content::activity;
    return Content::collapsed;
}

QMarginsF NotchRootView::contentPadding(Content content, const std::optional<NotchMetrics>& metrics)
{
    const bool notch = hasHardwareNotch(metrics);
    switch (content) {
    case Content::expanded: {
        // With a notch 32 high the content starts at 32 + 8 = 40, which equals the fallback used
        // without metrics.
        const double top = metrics ? metrics->notchSize.height() + kExpandedBelowNotch : kExpandedTopWithoutMetrics;
        return QMarginsF(kExpandedSide, top, kExpandedSide, kExpandedBottom);
    }
    case Content::activity:
        return notch ? QMarginsF(12, 0, 12, 0) : QMarginsF(16, 0, 16, 0);
    case Content::collapsed:
        return notch ? QMarginsF(9, 0, 9, 0) : QMarginsF(14, 0, 14, 0);
    }
    return {};
}

// Describes one content's own way in and out. switchContent asks for the leaving content's removal
// and the coming content's insertion separately, so the two can differ.
ContentTransition NotchRootView::transition(Content content, bool reduceMotion)
{
    if (content == Content::expanded) {
        // Simply there while the surface grows around it; on the way out it shrinks towards its top
        // while fading, on a spring of its own even under Reduce Motion.
        ContentTransition t;
        // The scale ends at 0.94, so a panel 500 wide shrinks to 470 while it fades.
        t.removal = {0, kExpandedExitScale, Animation::spring(scaled(kExpandedExitResponse), 1.0)};
        return t;
    }
    return notchEntrance(0, reduceMotion);
}

// A drag over the notch counts as hover and can open the panel. When the drag ends, an open panel
// keeps its hover and any other state loses it.
bool NotchRootView::hoverForDropTarget(bool isDropTargeted, const PanelState& state)
{
    return isDropTargeted || state.isExpanded();
}

bool NotchRootView::acceptsDrag(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    // One local file is enough: a mix of web links and files is accepted, links alone are not.
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// State ------------------------------------------------------------------------------------------

void NotchRootView::observe()
{
    connect(&viewModel_, &NotchViewModel::panelStateChanged, this,
            [this](const PanelState& state) { stateChanged(state, true); });
    // New metrics mean another screen geometry, so the surface jumps to its size instead of
    // animating there.
    connect(&viewModel_, &NotchViewModel::metricsChanged, this,
            [this] { stateChanged(viewModel_.panelState(), false); });
    connect(&FileDragSource::shared(), &FileDragSource::isDraggingChanged, this, [this](bool dragging) {
        // updateHover ignores the pointer during such a drag, so its position has to be looked up
        // once the drag is over.
        if (!dragging)
            updateHover();
    });
    auto refresh = [this] { settingsChanged(); };
    connect(&settings_, &AppSettings::ambientGlowChanged, this, refresh);
    connect(&settings_, &AppSettings::showBatteryChanged, this, refresh);
    // Width and layout change the expanded size at the next redraw, without animation.
    auto resize = [this] { stateChanged(viewModel_.panelState(), false); };
    connect(&settings_, &AppSettings::panelWidthChanged, this, resize);
    connect(&settings_, &AppSettings::panelLayoutChanged, this, resize);
    // The other layout is another content: the open panel shows it at once.
    connect(&settings_, &AppSettings::panelLayoutChanged, this, [this] {
        // This connection is made after the resize one, and Qt calls a signal's slots in order of
        // connection, so the surface already has its new size when the content is rebuilt.
        if (shownContent_ == Content::expanded)
            buildExpandedContent();
    });
    connect(&a11y_, &AccessibilityPreferences::reduceMotionChanged, this, refresh);
    // The media manager is optional; without it the glow input keeps its default playing state,
    // accent and artwork.
    if (media_) {
        connect(media_, &NowPlayingManager::currentChanged, this, [this] { updateGlowInput(); });
        connect(media_, &NowPlayingManager::isPlayingChanged, this, [this] { updateGlowInput(); });
    }
}

bool NotchRootView::reduceMotion() const
{
    return a11y_.reduceMotion();
}

// Pushes all the settings to the contents whichever one changed, so several signals can share it
// and the constructor can use it for the initial values.
void NotchRootView::settingsChanged()
{
    collapsed_->setShowBattery(settings_.showBattery());
    collapsed_->setReduceMotion(reduceMotion());
    activity_->setReduceMotion(reduceMotion());
    updateGlowInput();
    repaintSurface();
}

void NotchRootView::updateGlowInput()
{
    AmbientGlow::Input input;
    input.enabled = settings_.ambientGlow();
    if (media_) {
        const NowPlaying current = media_->current();
        input.isPlaying = media_->isPlaying();
        input.accent = current.accent;
        input.artworkToken = current.artworkToken;
    }
    glow_.setInput(input);
}

// Brings size, radius, rim, content and artwork in line with a state, either on the view model's
// spring or at once. The order matters around switchContent: the morph's leaving step runs while
// the old content is still there, and its arriving step runs after the new one has been built.
void NotchRootView::stateChanged(const PanelState& state, bool animated)
{
    const std::optional<NotchMetrics>& metrics = viewModel_.metrics();
    const QSizeF size = surfaceSize(state, metrics);
    const double zone = deadZone(metrics);
    collapsed_->setDeadZone(zone);
    activity_->setDeadZone(zone);
    artworkMorph_->leaving(state, animated);
    if (animated) {
        const Animation animation = viewModel_.stateAnimation();
        width_.animateTo(size.width(), animation);
        height_.animateTo(size.height(), animation);
        radius_.animateTo(cornerRadius(state), animation);
        rim_.animateTo(state.isExpanded() ? 1 : 0, animation);
        collapsed_->setShowMediaGlyph(state == PanelState::mediaPeek(), animation);
        switchContent(content(state), animation, true);
    } else {
        width_.jumpTo(size.width());
        height_.jumpTo(size.height());
        radius_.jumpTo(cornerRadius(state));
        rim_.jumpTo(state.isExpanded() ? 1 : 0);
        collapsed_->setShowMediaGlyph(state == PanelState::mediaPeek(), Animation());
        switchContent(content(state), Animation(), false);
        // Called directly after the jumps, so that the repaint, the clip and the owner's notice
        // follow even when no animation runs.
        surfaceMoved();
    }
    artworkMorph_->arriving(state, viewModel_.stateAnimation(), animated);
    // Read after switchContent, which is what updates shownContent_.
    collapsed_->setOnScreen(shownContent_ == Content::collapsed);
    placeExpandedContent();
    clipExpandedContent();
}

void NotchRootView::switchContent(Content next, const Animation& animation, bool animated)
{
    // Nothing to do when this content is already in place. Being shown but not present is let
    // through, so a content whose entrance has not happened yet is still inserted.
    if (next == shownContent_ && entrance(next).isPresent())
        return;
    // The old content starts leaving before the new one is inserted. With animation both are
    // visible for a while; without it the old one is gone at once, and the host drops its widget
    // instead of playing it out.
    if (next != shownContent_) {
        NotchEntrance& leaving = entrance(shownContent_);
        const ContentTransition removal = transition(shownContent_, reduceMotion());
        if (animated)
            leaving.remove(removal, animation);
        else
            leaving.removeAtOnce();
        if (shownContent_ == Content::expanded && animated)
            host_->dismiss(removal, animation); // painted on its way out
        else if (shownContent_ == Content::expanded)
            host_->clear();
    }
    NotchEntrance& coming = entrance(next);
    if (animated)
        coming.insert(transition(next, reduceMotion()), animation);
    else
        coming.insertAtOnce();
    // The expanded content is built anew on each opening, so no state of its widgets carries over
    // from the last time.
    if (next == Content::expanded)
        buildExpandedContent();
    // Updated last, because the code above still needs to know which content is leaving.
    shownContent_ = next;
    activity_->setOnScreen(next == Content::activity);
    repaintSurface();
}

const NotchEntrance& NotchRootView::entrance(Content content) const
{
    switch (content) {
    case Content::collapsed:
        return collapsedEntrance_;
    case Content::activity:
        return activityEntrance_;
    case Content::expanded:
        return expandedEntrance_;
    }
    return collapsedEntrance_;
}

NotchEntrance& NotchRootView::entrance(Content content)
{
    return const_cast<NotchEntrance&>(std::as_const(*this).entrance(content));
}

// Covers the silhouette's shape alone. A running rim, glow or entrance does not count, since none
// of them changes which points lie inside.
bool NotchRootView::isAnimating() const
{
    return width_.isAnimating() || height_.isAnimating() || radius_.isAnimating();
}

// Geometry ---------------------------------------------------------------------------------------

QRectF NotchRootView::surfaceRect() const
{
    // A spring may pass its target, so negative sizes are cut to 0. The surface is centred and
    // touches the top: 240 wide in a widget of 600 gives a left edge of 180.
    const double w = std::max(0.0, width_.value());
    const double h = std::max(0.0, height_.value());
    return QRectF(width() / 2.0 - w / 2, 0, w, h);
}

QRectF NotchRootView::contentRect(Content content) const
{
    return surfaceRect().marginsRemoved(contentPadding(content, viewModel_.metrics()));
}

const NotchRootView::Outline& NotchRootView::outline() const
{
    // Rebuilt only when the silhouette changes size or radius; moved into place where it is used.
    const QSizeF size = surfaceRect().size();
    const double radius = radius_.value();
    if (size != outline_.size || radius != outline_.radius) {
        outline_.size = size;
        outline_.radius = radius;
        outline_.silhouette = NotchShape(radius).path(QRectF(QPointF(0, 0), size));
        outline_.rim = QPainterPath();
        outline_.region = QRegion();
    }
    return outline_;
}

const QPainterPath& NotchRootView::silhouettePath() const
{
    return outline().silhouette;
}

QPainterPath NotchRootView::rimBand(const QSizeF& size, double cornerRadius)
{
    // The inner half of a 1 px stroke along the outline, below the top row: the silhouette less the
    // silhouette shrunk by half a pixel. Filled rather than stroked under a clip, it stays a plain
    // opaque fill.
    const double radius = NotchShape::effectiveRadius(cornerRadius, size);
    // For a size of 200 by 32 the outer shape spans 0 to 200 and 1 to 32, the inner one 0.5 to
    // 199.5 and 1 to 31.5. That leaves half a pixel at the sides and the bottom, and nothing at
    // the top, where both start at 1.
    QPainterPath band = NotchShape(radius).path(QRectF(0, 1, size.width(), size.height() - 1));
    const QRectF inner(0.5, 1, size.width() - 1, size.height() - 1.5);
    // On a surface at most 1 wide or 1.5 high no inner shape is left, and the band is the whole
    // outer shape.
    if (!inner.isEmpty())
        band.addPath(NotchShape(std::max(0.0, radius - 0.5)).path(inner));
    // The inner shape lies within the outer one, so its area is covered twice and the odd-even
    // rule leaves it unfilled.
    band.setFillRule(Qt::OddEvenFill);
    return band;
}

const QPainterPath& NotchRootView::rimPath() const
{
    // This refers to outline_ itself, so the rim stored below belongs to the same size and radius.
    // outline() must run first, as it is what discards an outdated rim.
    const Outline& current = outline();
    if (current.rim.isEmpty())
        outline_.rim = rimBand(current.size, current.radius);
    return outline_.rim;
}

// The part of the surface that is sure to be plain black, clear of the rim, the antialiased edge
// and the rounded corners. It is the union of a wide rectangle ending above the corners and a
// narrower one between them that reaches further down.
QRegion NotchRootView::steadyInterior(const QRectF& surface, double cornerRadius)
{
    if (surface.isEmpty())
        return {};
    const double radius = NotchShape::effectiveRadius(cornerRadius, surface.size());
    const double corner = std::ceil(continuousCorners::extent(radius)) + kEdgeBand;
    // Whole pixels only, rounded inwards.
    auto within = [](double left, double top, double right, double bottom) {
        const QPoint topLeft(static_cast<int>(std::ceil(left)), static_cast<int>(std::ceil(top)));
        const QPoint end(static_cast<int>(std::floor(right)), static_cast<int>(std::floor(bottom)));
        // QRect takes an inclusive bottom-right corner, hence the step back by one. Edges at 102
        // and 298 cover pixels 102 to 297. When the surface is too small the rectangle turns out
        // invalid and its region is empty.
        return QRegion(QRect(topLeft, end - QPoint(1, 1)));
    };
    const double left = surface.left();
    const double right = surface.right();
    const double top = surface.top();
    const double bottom = surface.bottom();
    return within(left + kEdgeBand, top, right - kEdgeBand, bottom - corner)
        + within(left + corner, top, right - corner, bottom - kEdgeBand);
}

QRegion NotchRootView::silhouetteRegion() const
{
    const QRectF surface = surfaceRect();
    if (surface.isEmpty())
        return {};
    // Asked for by the content's mask and the window's shape in the same frame: made once.
    const Outline& current = outline();
    if (current.region.isNull() || current.regionOrigin != surface.topLeft()) {
        outline_.region = QRegion(silhouettePath().translated(surface.topLeft()).toFillPolygon().toPolygon());
        outline_.regionOrigin = surface.topLeft();
    }
    return outline_.region;
}

QRectF NotchRootView::paintedBounds() const
{
    // Without a glow one pixel is enough for the antialiased edge. The top is not extended,
    // because the surface begins at the widget's upper border.
    const double reach = glow_.isVisible() ? AmbientGlow::reach : 1;
    return surfaceRect().adjusted(-reach, 0, reach, reach);
}

void NotchRootView::repaintSurface()
{
    const QRectF bounds = paintedBounds();
    // The area painted last time is included, so that a shrinking surface or a fading glow leaves
    // no remains behind.
    update(bounds.united(lastPainted_).toAlignedRect());
    followGlowPresence();
}

void NotchRootView::repaintParts()
{
    // The media peek's equaliser moves every frame while a track plays; the surface, its rim and the
    // glow around it stay as they were painted, so within the silhouette's full black only the parts
    // change.
    const QRegion changed = partsArea() | lastParts_;
    const bool rests = surfaceRect() == lastSurface_ && radius_.value() == lastRadius_ && paintedBounds() == lastPainted_;
    if (!rests || !silhouetteCovers(changed.boundingRect())) {
        repaintSurface();
        return;
    }
    update(changed);
}

void NotchRootView::followGlowPresence()
{
    // The glow coming or going changes what is drawn: a window cut down to that must follow.
    if (glow_.isVisible() != glowShown_) {
        glowShown_ = glow_.isVisible();
        if (onSilhouetteChanged)
            onSilhouetteChanged();
    }
}

QRegion NotchRootView::partsArea() const
{
    // A pixel and a half around what the parts ink: their antialiased edges, rounded outwards.
    constexpr int kEdgeReach = 2;
    QRegion area;
    auto add = [&](Content content, const QRectF& inked) {
        const NotchEntrance& part = entrance(content);
        if (!part.isVisible() || part.opacity() <= 0 || inked.isEmpty())
            return;
        const QRectF mapped = part.transform(contentRect(content)).mapRect(inked);
        area += mapped.toAlignedRect().adjusted(-kEdgeReach, -kEdgeReach, kEdgeReach, kEdgeReach);
    };
    add(Content::collapsed, collapsed_->inkedArea(contentRect(Content::collapsed)));
    add(Content::activity, activity_->inkedArea(contentRect(Content::activity)));
    return area;
}

bool NotchRootView::paintsParts() const
{
    return collapsedEntrance_.isVisible() || activityEntrance_.isVisible();
}

// A cheaper repaint for frames in which just the outline, the rim or the glow changes: the black
// middle is left out. It falls back to the full repaint while a painted content is visible.
void NotchRootView::repaintEdges()
{
    // The strip inside and the parts over it move with the surface: they are drawn afresh.
    if (paintsParts()) {
        repaintSurface();
        return;
    }
    const QRegion bounds(paintedBounds().united(lastPainted_).toAlignedRect());
    // A pixel may be skipped if it was plain black in the last paint and still is now, so both
    // interiors have to contain it. Using the new one alone would leave a growing surface with
    // unpainted strips. The last values are recorded by paintEvent, so several steps between two
    // paints are still compared with what is on screen.
    const QRegion steady = steadyInterior(surfaceRect(), radius_.value()) & steadyInterior(lastSurface_, lastRadius_);
    update(bounds - steady);
    followGlowPresence();
}

void NotchRootView::surfaceMoved()
{
    repaintEdges();
    // Within this frame, not with the deferred notice: a shrinking silhouette must never trail its
    // content. Once for the three values that step one after another.
    if (!clipPending_) {
        clipPending_ = true;
        AnimationTicker::shared().afterFrame(this, [this] {
            clipPending_ = false;
            clipExpandedContent();
        });
    }
    if (silhouetteNotifyPending_)
        return;
    // The three animated values step one after another within a frame: tell the host once.
    silhouetteNotifyPending_ = true;
    mainQueue::async(this, [this] {
        silhouetteNotifyPending_ = false;
        silhouetteSettled();
    });
}

// Runs after a batch of steps, during an animation too. The owner is told each time, but the hover
// is looked up again when the shape has come to rest, so a moving edge sweeping past a still
// pointer does not toggle it from here.
void NotchRootView::silhouetteSettled()
{
    if (onSilhouetteChanged)
        onSilhouetteChanged();
    if (!isAnimating()) {
        // A stationary pointer may now be inside or outside the silhouette.
        updateHover();
    }
}

// The surface is centred on the widget's width, so a resize moves it even when its size stays the
// same. The host has to be placed and clipped again to match.
void NotchRootView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeExpandedContent();
    clipExpandedContent();
    if (onSilhouetteChanged)
        onSilhouetteChanged();
}

// Only stores the factory; content that is already open stays as it was until the next build.
void NotchRootView::setContentFactory(ExpandedContentFactory factory)
{
    contentFactory_ = std::move(factory);
}

void NotchRootView::buildExpandedContent()
{
    // The host gets its geometry first, so the factory builds into a parent that already has its
    // final size.
    placeExpandedContent();
    std::unique_ptr<QWidget> built;
    // Without a factory the host is given a null content. Otherwise ownership of the built widget
    // passes to the host.
    if (contentFactory_)
        built = contentFactory_(settings_.panelLayout(), viewModel_.panelModels(), host_);
    host_->present(std::move(built));
    clipExpandedContent();
}

QWidget* NotchRootView::expandedContent() const
{
    return host_->content();
}

void NotchRootView::placeExpandedContent()
{
    const std::optional<NotchMetrics>& metrics = viewModel_.metrics();
    const QSizeF size = surfaceSize(PanelState::expanded(), metrics);
    const QRectF surface(width() / 2.0 - size.width() / 2, 0, size.width(), size.height());
    contentArea_ = surface.toAlignedRect().marginsRemoved(contentPadding(Content::expanded, metrics).toMargins());
    // Nothing shows until the silhouette's bounds are known (`clipExpandedContent`).
    contentClip_->setGeometry(QRect(contentArea_.topLeft(), QSize()));
    host_->place(contentArea_.translated(-contentClip_->pos()));
}

QRect NotchRootView::expandedContentArea() const
{
    return host_->drawnArea().translated(contentClip_->pos());
}

bool NotchRootView::silhouetteCovers(const QRect& area) const
{
    // The silhouette is convex, so it covers the area when it holds the area's corners, taken a pixel
    // and a half out to stay clear of the outline's rounding to whole pixels. It is as wide as its
    // bounds down to its bottom corners and never wider higher up, so the bottom corners decide.
    if (area.isEmpty())
        return false;
    const QRectF surface = surfaceRect();
    const QRectF margin = QRectF(area).adjusted(-1.5, -1.5, 1.5, 1.5).translated(-surface.topLeft());
    if (!QRectF(QPointF(0, 0), surface.size()).contains(margin))
        return false;
    const double radius = NotchShape::effectiveRadius(radius_.value(), surface.size());
    if (margin.bottom() <= surface.height() - std::max(radius, continuousCorners::extent(radius)))
        return true;
    const QPainterPath& silhouette = silhouettePath();
    return silhouette.contains(margin.bottomLeft()) && silhouette.contains(margin.bottomRight());
}

void NotchRootView::clipExpandedContent()
{
    if (host_->isHidden())
        return;
    // Where the silhouette already covers all the host draws, its outline's pixels change nothing.
    const QRect drawn = expandedContentArea();
    const bool covered = silhouetteCovers(drawn);
    const QRegion silhouette = covered ? QRegion(drawn) : silhouetteRegion();
    // Every change of a widget's mask repaints what the mask leaves out of its rectangle beneath it;
    // within the clip that is only the silhouette's corners. The host stays in place on screen.
    const QRect clip = silhouette.boundingRect() & drawn;
    const bool cornerMoved = clip.topLeft() != contentClip_->pos();
    contentClip_->setGeometry(clip);
    if (cornerMoved)
        host_->place(contentArea_.translated(-clip.topLeft()));
    host_->clipTo(silhouette.translated(-clip.topLeft()));
}

// Painting ---------------------------------------------------------------------------------------

void NotchRootView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    const QRegion parts = partsArea();
    lastPainted_ = paintedBounds();
    lastSurface_ = surface;
    lastRadius_ = radius_.value();
    lastParts_ = parts;
    if (surface.isEmpty())
        return;
    const bool expanded = viewModel_.panelState().isExpanded();
    // The glow lies under the silhouette's opaque black there: its translucent strokes, which Qt
    // blends on its thread pool, would change no pixel.
    if (!silhouetteCovers(event->region().boundingRect()))
        glow_.paint(painter, surface, radius_.value(), expanded);

    painter.translate(surface.topLeft());
    painter.fillPath(silhouettePath(), Qt::black);
    const double rim = rim_.value();
    if (rim > 0) {
        // Along both sides and the bottom; not along the screen edge at the top. White at the rim's
        // opacity over the opaque black: the same grey, opaque.
        const int grey = qRound(255 * kRimOpacity * std::min(rim, 1.0));
        painter.fillPath(rimPath(), QColor(grey, grey, grey));
    }
    painter.resetTransform();
    if (parts.isEmpty())
        return;
    // Within the silhouette's full black the clip would change no pixel the parts draw.
    if (!silhouetteCovers(parts.boundingRect()))
        painter.setClipPath(silhouettePath().translated(surface.topLeft()));

    auto paintPart = [&](Content content, const std::function<void(const QRectF&)>& draw) {
        const NotchEntrance& part = entrance(content);
        if (!part.isVisible() || part.opacity() <= 0)
            return;
        const QRectF rect = contentRect(content);
        painter.save();
        painter.setOpacity(part.opacity());
        painter.setTransform(part.transform(rect), true);
        draw(rect);
        painter.restore();
    };
    paintPart(Content::collapsed, [&](const QRectF& rect) { collapsed_->paint(painter, rect); });
    paintPart(Content::activity, [&](const QRectF& rect) { activity_->paint(painter, rect); });
}

// Hover and drops ----------------------------------------------------------------------------------

void NotchRootView::updateHover(std::optional<QPoint> globalPosition)
{
    // A drag out of the shelf carries the pointer away: the panel stays open until the drag ends.
    if (isDropTargeted_ || FileDragSource::shared().isDragging())
        return;
    // Shaping the window under the pointer replays stale crossing events: trust the pointer itself.
    const QPoint global = globalPosition.value_or(pointerLocation());
    // mapFromGlobal turns the screen position into widget coordinates. The test uses the surface's
    // rectangle, so the small areas outside its rounded corners count as inside.
    const bool inside = !pointerGone_ && surfaceRect().contains(mapFromGlobal(global));
    // The view model hears about changes only, not about each pointer move.
    if (inside == pointerInside_)
        return;
    pointerInside_ = inside;
    viewModel_.hoverChanged(inside);
}

void NotchRootView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Ends the effect of an earlier trusted leave event, which would otherwise keep the hover off.
    pointerGone_ = false;
    updateHover();
}

void NotchRootView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Where leave events are trusted, the pointer counts as gone whatever position is reported,
    // until it enters or moves again. Elsewhere the position alone decides, so a false leave with
    // the pointer still over the surface changes nothing.
    pointerGone_ = trustLeaveEvents_;
    updateHover();
}

void NotchRootView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    pointerGone_ = false;
    // A move carries its own position, which is used instead of asking the platform.
    updateHover(event->globalPosition().toPoint());
}

void NotchRootView::setDropTargeted(bool targeted)
{
    // Drag moves arrive in quick succession, and the repeats must not report hover again.
    if (targeted == isDropTargeted_)
        return;
    isDropTargeted_ = targeted;
    viewModel_.hoverChanged(hoverForDropTarget(targeted, viewModel_.panelState()));
    if (!targeted) {
        // After a drag the pointer's hover is whatever it is now, without a change of its own: a
        // drop on the open panel keeps it open until the pointer really leaves.
        pointerInside_ = surfaceRect().contains(mapFromGlobal(pointerLocation()));
    }
}

void NotchRootView::dragEnterEvent(QDragEnterEvent* event)
{
    // The widget is larger than the silhouette, so the position is checked too; a drag over the
    // clear area around it is refused.
    if (!acceptsDrag(event->mimeData()) || !surfaceRect().contains(event->position())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void NotchRootView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrag(event->mimeData()) || !surfaceRect().contains(event->position())) {
        event->ignore();
        // A drag can leave the silhouette while still inside the widget, where no leave event
        // comes, so the target has to be cleared here.
        setDropTargeted(false);
        return;
    }
    event->acceptProposedAction();
    setDropTargeted(true);
}

void NotchRootView::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    setDropTargeted(false);
}

void NotchRootView::dropEvent(QDropEvent* event)
{
    // No leave event follows a drop, so the drag state ends here. It is cleared before the handler
    // runs, which lets hover tracking work again by then.
    setDropTargeted(false);
    // The conditions are tested from left to right: the handler is called only if it is set and
    // the data holds a local file, and its result decides whether the drop counts as taken.
    const bool taken = acceptsDrag(event->mimeData()) && dropHandler && dropHandler(*event->mimeData());
    if (!taken) {
        event->ignore();
        return;
    }
    // Feedback is given for a drop that was taken, and skipped on platforms without haptics.
    if (platform::isInstalled<platform::Haptics>())
        platform::get<platform::Haptics>().perform(platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted);
    event->acceptProposedAction();
}

} // namespace quorvel
