#pragma once

#include "design/Animation.h"
#include "foundation/DelayedTask.h"
#include "foundation/Subscription.h"
#include "notch/LiveActivityCenter.h"
#include "notch/NotchMetrics.h"
#include "notch/PanelModels.h"
#include "notch/PanelState.h"
#include "notch/SystemReadout.h"
#include "services/ActivityDetectors.h"
#include "services/AudioOutputController.h"
#include "services/BatteryMonitor.h"
#include "services/CaffeineController.h"
#include "services/CalendarModel.h"
#include "services/ClipboardManager.h"
#include "services/NowPlayingManager.h"
#include "services/TimerModel.h"
#include "services/TrayModel.h"
#include "services/WeatherProvider.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(quorvel::Animation)

namespace quorvel {

class AppSettings;

// The hub of the notch. It owns every device and data service, starts what always runs, turns
// preference changes into starts and stops, and runs the panel's state machine: every state change
// goes through `apply`, which picks the spring the views animate with and lets the click area trail a
// shrinking shape so it stays clickable while the shape closes. Its `SystemReadout` replaces the
// system's volume and brightness display. Main thread only.
class NotchViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::PanelState panelState READ panelState NOTIFY panelStateChanged)
    Q_PROPERTY(quorvel::PanelState hitTestState READ hitTestState NOTIFY hitTestStateChanged)
    Q_PROPERTY(quorvel::Animation stateAnimation READ stateAnimation NOTIFY stateAnimationChanged)
    Q_PROPERTY(std::optional<quorvel::NotchMetrics> metrics READ metrics WRITE setMetrics NOTIFY metricsChanged)
    Q_PROPERTY(bool isPinnedOpen READ isPinnedOpen NOTIFY isPinnedOpenChanged)
public:
    // When the device and data services start: with the model, or once its owner asks (the program
    // puts its panel on screen first).
    enum class ServiceStart { withModel, onRequest };

    explicit NotchViewModel(ServiceStart serviceStart = ServiceStart::withModel, QObject* parent = nullptr);

    // Starts the services and follows their preferences; later calls do nothing.
    void startServices();
    bool servicesStarted() const { return servicesStarted_; }

    PanelState panelState() const { return panelState_; }
    PanelState hitTestState() const { return hitTestState_; }
    Animation stateAnimation() const { return stateAnimation_; }
    const std::optional<NotchMetrics>& metrics() const { return metrics_; }
    void setMetrics(const std::optional<NotchMetrics>& metrics);
    bool isPinnedOpen() const { return isPinnedOpen_; }
    bool isHovering() const { return isHovering_; }

    LiveActivityCenter& activities() { return activities_; }
    ClipboardManager& clipboard() { return clipboard_; }
    AudioOutputController& audioOutput() { return audioOutput_; }
    CaffeineController& caffeine() { return caffeine_; }
    // Created on first use.
    TimerModel& timer();
    ActivityDetectors& detectors();
    NowPlayingManager& media() { return media_; }
    TrayModel& tray() { return tray_; }
    BatteryMonitor& battery() { return battery_; }
    CalendarModel& calendar() { return calendar_; }
    WeatherProvider& weather() { return weather_; }
    SystemReadout& readout() { return readout_; }
    VolumeMonitor& volume() { return readout_.volume(); }
    BrightnessMonitor& brightness() { return readout_.brightness(); }
    MediaKeyInterceptor& mediaKeys() { return readout_.mediaKeys(); }
    AppSettings& settings() const { return settings_; }
    // The services the expanded panel's modules read and drive.
    PanelModels panelModels();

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

    // The charger was plugged in.
    void flashChargingPeek();
    // Switches the volume and brightness readout: off, waiting for Accessibility access, or on.
    void updateHUDPipeline(bool enabled) { readout_.update(enabled); }
    bool isWaitingForTrust() const { return readout_.isWaitingForTrust(); }

    // Opens the settings window; set by the application shell.
    std::function<void()> onOpenSettings;

    // Stops the services at termination and cancels pending work.
    void tearDown();

Q_SIGNALS:
    void panelStateChanged(const quorvel::PanelState& state);
    void hitTestStateChanged(const quorvel::PanelState& state);
    void stateAnimationChanged(const quorvel::Animation& animation);
    void metricsChanged(const std::optional<quorvel::NotchMetrics>& metrics);
    void isPinnedOpenChanged(bool pinned);

private:
    void subscribeToModulePreferences();
    void subscribeToCharger();
    void subscribeToPermissions();
    void subscribeToHotKey();
    void subscribeToServicePreferences();
    void subscribeToStateInputs();

    void setHitTestState(const PanelState& state);
    void setPinnedOpen(bool pinned);

    PanelState panelState_;
    PanelState hitTestState_;
    Animation stateAnimation_;
    std::optional<NotchMetrics> metrics_;
    LiveActivityCenter activities_;
    ClipboardManager clipboard_;
    AudioOutputController audioOutput_;
    CaffeineController caffeine_;
    std::unique_ptr<TimerModel> timer_;
    std::unique_ptr<ActivityDetectors> detectors_;
    bool isHovering_ = false;
    bool isPinnedOpen_ = false;
    bool servicesStarted_ = false;
    NowPlayingManager media_;
    TrayModel tray_;
    BatteryMonitor battery_;
    CalendarModel calendar_;
    WeatherProvider weather_;
    AppSettings& settings_;
    SystemReadout readout_;
    DelayedTask collapseWorkItem_;
    DelayedTask hitTestTrail_;
    SubscriptionSet cancellables_;
};

} // namespace quorvel
