#pragma once

#include "design/Animation.h"
#include "foundation/DelayedTask.h"
#include "foundation/Subscription.h"
#include "notch/LiveActivityCenter.h"
#include "notch/NotchMetrics.h"
#include "notch/PanelState.h"

#include <QObject>

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(quorvel::Animation)

namespace quorvel {

class AppSettings;

// The hub of the notch: the panel's state machine and the owner of the live-activity arbiter. Every
// state change goes through `apply`, which picks the spring the views animate with and lets the click
// area trail a shrinking shape so it stays clickable while the shape closes. Main thread only.
class NotchViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::PanelState panelState READ panelState NOTIFY panelStateChanged)
    Q_PROPERTY(quorvel::PanelState hitTestState READ hitTestState NOTIFY hitTestStateChanged)
    Q_PROPERTY(quorvel::Animation stateAnimation READ stateAnimation NOTIFY stateAnimationChanged)
    Q_PROPERTY(std::optional<quorvel::NotchMetrics> metrics READ metrics WRITE setMetrics NOTIFY metricsChanged)
    Q_PROPERTY(bool isPinnedOpen READ isPinnedOpen NOTIFY isPinnedOpenChanged)
public:
    explicit NotchViewModel(QObject* parent = nullptr);

    PanelState panelState() const { return panelState_; }
    PanelState hitTestState() const { return hitTestState_; }
    Animation stateAnimation() const { return stateAnimation_; }
    const std::optional<NotchMetrics>& metrics() const { return metrics_; }
    void setMetrics(const std::optional<NotchMetrics>& metrics);
    bool isPinnedOpen() const { return isPinnedOpen_; }
    bool isHovering() const { return isHovering_; }

    LiveActivityCenter& activities() { return activities_; }
    AppSettings& settings() const { return settings_; }

    // The pointer (or a file drag) entered or left the notch.
    void hoverChanged(bool hovering);
    // The global shortcut was pressed: pin the panel open, or let it go.
    void hotKeyPressed();
    // The state the inputs call for now.
    PanelState targetState() const;
    // Moves to `target`; nothing happens when it is the current state.
    void apply(const PanelState& target);
    // Whether going from `from` to `to` makes the notch shape smaller.
    bool isShrinking(const PanelState& from, const PanelState& to) const;

    // Opens the settings window; set by the application shell.
    std::function<void()> onOpenSettings;

    // Stops what runs at termination and cancels pending work.
    void tearDown();

Q_SIGNALS:
    void panelStateChanged(const quorvel::PanelState& state);
    void hitTestStateChanged(const quorvel::PanelState& state);
    void stateAnimationChanged(const quorvel::Animation& animation);
    void metricsChanged(const std::optional<quorvel::NotchMetrics>& metrics);
    void isPinnedOpenChanged(bool pinned);

private:
    void subscribeToStateInputs();
    void subscribeToHotKey();
    void setHitTestState(const PanelState& state);
    void setPinnedOpen(bool pinned);

    PanelState panelState_;
    PanelState hitTestState_;
    Animation stateAnimation_;
    std::optional<NotchMetrics> metrics_;
    LiveActivityCenter activities_;
    bool isHovering_ = false;
    bool isPinnedOpen_ = false;
    AppSettings& settings_;
    DelayedTask collapseWorkItem_;
    DelayedTask hitTestTrail_;
    SubscriptionSet cancellables_;
};

} // namespace quorvel
