#pragma once

#include "foundation/Subscription.h"
#include "notch/NotchMetrics.h"
#include "notch/surface/ExpandedContentFactory.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

namespace quorvel {

class AppSettings;
class NotchPanel;
class NotchRootView;
class NotchViewModel;
class PassthroughHostingView;

// Measures the preferred screen, builds the notch panel over it and keeps it placed: on changes of the
// position offset, the panel width and the layout, and whenever the shell asks after a screen change.
class NotchWindowController : public QObject {
    Q_OBJECT
public:
    explicit NotchWindowController(NotchViewModel& viewModel, QObject* parent = nullptr);
    ~NotchWindowController() override;

    // Builds the window and its content; the shell then orders it front without activating.
    void buildPanel();
    // What the panel shows when it opens, built anew each time; also for a panel already built.
    void setContentFactory(ExpandedContentFactory factory);
    // Measures the preferred screen again and moves the panel there.
    void repositionOnActiveScreen();

    NotchPanel* panel() const { return panel_.get(); }
    PassthroughHostingView* hostingView() const;
    NotchRootView* rootView() const { return rootView_; }
    const std::optional<NotchMetrics>& metrics() const { return metrics_; }

    // The click area in the hosting view's coordinates: the shape of the view model's hit-test state,
    // centred and hanging from the top edge.
    QRectF clickArea() const;
    // The panel's frame: the metrics' window frame shifted right by the position offset, kept so that
    // the notch stays on its screen.
    QRect panelFrame() const;

private:
    void measure();
    void followPanelPreferences();
    void placePanel();
    void subscribeToPlacement();

    NotchViewModel& viewModel_;
    AppSettings& settings_;
    std::unique_ptr<NotchPanel> panel_;
    QPointer<PassthroughHostingView> hostingView_;
    NotchRootView* rootView_ = nullptr; // owned by the panel
    // Absent only while no screen has ever been connected.
    std::optional<NotchMetrics> metrics_;
    ExpandedContentFactory contentFactory_;
    SubscriptionSet cancellables_;
};

} // namespace quorvel
