/*
 * Turns the preferred screen and the panel preferences into metrics, and the metrics into the
 * panel's frame and click area. Fresh metrics go to the view model first and the window is placed
 * afterwards, because panelFrame reads the stored metrics. buildPanel connects the views through
 * callbacks that ask for the click area and the silhouette when needed, so a change of state or
 * shape just has to trigger refreshShapes. Until the panel is built, the placement steps change
 * the metrics alone.
 */
#include "notch/NotchWindowController.h"

#include "design/AccessibilityPreferences.h"
#include "design/PanelLayout.h"
#include "foundation/Stream.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/PassthroughHostingView.h"
#include "notch/surface/NotchRootView.h"
#include "preferences/AppSettings.h"

#include <QPointer>

namespace quorvel {

NotchWindowController::NotchWindowController(NotchViewModel& viewModel, QObject* parent)
    : QObject(parent)
    , viewModel_(viewModel)
    , settings_(AppSettings::shared())
{
    // Measured first, so the view model has its metrics before a panel is built from them,
    // provided a screen is present.
    measure();
    subscribeToPlacement();
}

// Defined here because the header just forward-declares NotchPanel, and destroying the unique_ptr
// needs the complete type.
NotchWindowController::~NotchWindowController() = default;

PassthroughHostingView* NotchWindowController::hostingView() const
{
    // Converting the QPointer needs the complete view type, which the header does not include.
    return hostingView_;
}

void NotchWindowController::measure()
{
    // With no screen at all there is nothing to measure: keep the last metrics (the panel stays put)
    // until the screens change again.
    const auto screen = NotchGeometry::preferredScreen();
    if (!screen)
        return;
    // This updates the numbers but does not move the window; placePanel must follow for that.
    metrics_ = NotchGeometry::metrics(*screen, settings_.panelLayout(), settings_.panelWidth());
    viewModel_.setMetrics(metrics_);
}

void NotchWindowController::followPanelPreferences()
{
    if (!metrics_)
        return;
    // The screen is not measured again: only the derived sizes change.
    metrics_ = metrics_->withPanel(settings_.panelLayout(), settings_.panelWidth());
    viewModel_.setMetrics(metrics_);
}

void NotchWindowController::subscribeToPlacement()
{
    // An offset change leaves the metrics alone, since panelFrame reads the offset anew. Width and
    // layout alter the metrics, so resize must refresh those before placing the panel.
    auto replace = [this](auto) { placePanel(); };
    auto resize = [this](auto) {
        followPanelPreferences();
        placePanel();
    };
    cancellables_ += Stream<double>::of(&settings_, &AppSettings::positionOffset, &AppSettings::positionOffsetChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, replace);
    cancellables_ += Stream<double>::of(&settings_, &AppSettings::panelWidth, &AppSettings::panelWidthChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, resize);
    cancellables_ += Stream<PanelLayout>::of(&settings_, &AppSettings::panelLayout, &AppSettings::panelLayoutChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, resize);
    // The click area follows the hit-test state, which trails a shrinking shape.
    cancellables_ += Stream<PanelState>::of(&viewModel_, &NotchViewModel::hitTestState, &NotchViewModel::hitTestStateChanged)
                         .sink(this, [this](const PanelState&) {
                             if (hostingView_)
                                 hostingView_->refreshShapes();
                         });
}

QRect NotchWindowController::panelFrame() const
{
    if (!metrics_)
        return {};
    // Rounds outward to whole pixels, so nothing is cut off: a left edge of 10.4 with width 100.2
    // becomes 10 to 111, a width of 101.
    return metrics_->placedFrame(settings_.positionOffset()).toAlignedRect();
}

QRectF NotchWindowController::clickArea() const
{
    if (!hostingView_ || !metrics_)
        return {};
    // Uses the hit-test state rather than the panel state, so the area stays large while the shape
    // closes. In a view 600 wide, a shape 200 wide starts at 300 - 100 = 200.
    const QSizeF size = metrics_->size(viewModel_.hitTestState());
    const QRectF bounds = hostingView_->rect();
    return QRectF(bounds.center().x() - size.width() / 2, bounds.top(), size.width(), size.height());
}

void NotchWindowController::buildPanel()
{
    if (panel_)
        return;
    auto* root = new NotchRootView(viewModel_, settings_, AccessibilityPreferences::shared(), &viewModel_.media(),
                                   &viewModel_.battery());
    // The factory may still be unset at this point; setContentFactory hands a later one to the
    // root view.
    root->setContentFactory(contentFactory_);
    // Once the view model is gone, a drop is refused.
    root->dropHandler = [model = QPointer<NotchViewModel>(&viewModel_)](const QMimeData& drop) {
        return model && model->tray().handleDrop(drop);
    };
    auto* host = new PassthroughHostingView(root);
    QPointer<NotchWindowController> self(this);
    host->activeRectProvider = [self]() -> QRectF { return self ? self->clickArea() : QRectF(); };
    // Without a compositor the window itself takes the silhouette's shape, as it is drawn right now.
    QPointer<NotchRootView> view(root);
    host->visibleShapeProvider = [view]() -> QRegion { return view ? view->silhouetteRegion() : QRegion(); };
    host->paintedBoundsProvider = [view]() -> QRectF { return view ? view->paintedBounds() : QRectF(); };
    root->onSilhouetteChanged = [host = QPointer<PassthroughHostingView>(host)] {
        if (host)
            host->refreshShapes();
    };
    // The callbacks are in place before this line because the panel's constructor already calls
    // refreshShapes. hostingView_ is still null during that call, so clickArea returns an empty
    // rectangle until the assignment below. The panel also becomes the host's parent and so owns
    // it.
    panel_ = std::make_unique<NotchPanel>(panelFrame(), host);
    hostingView_ = host;
    rootView_ = root;
}

void NotchWindowController::setContentFactory(ExpandedContentFactory factory)
{
    // Stored as well as forwarded, so the order of this call and buildPanel does not matter.
    contentFactory_ = std::move(factory);
    if (rootView_)
        rootView_->setContentFactory(contentFactory_);
}

void NotchWindowController::placePanel()
{
    if (!panel_ || !metrics_)
        return;
    panel_->setFrame(panelFrame());
}

void NotchWindowController::repositionOnActiveScreen()
{
    // If no screen is found, the old metrics remain and the panel is placed from them again.
    measure();
    placePanel();
    if (hostingView_)
        hostingView_->refreshShapes();
}

} // namespace quorvel
