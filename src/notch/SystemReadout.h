#pragma once

#include "foundation/RepeatingTimer.h"
#include "foundation/Subscription.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "services/BrightnessMonitor.h"
#include "services/MediaKeyInterceptor.h"
#include "services/VolumeMonitor.h"

#include <QObject>

namespace quorvel {

class AppSettings;
class LiveActivityCenter;

// The notch's own volume and brightness display in place of the system's: the media keys change the
// devices through the volume and brightness services and the result shows as a "system.hud" activity,
// as do changes other programs make. It runs while `showHUD` is on and the process is trusted for
// Accessibility; without trust no key is taken (the system's display keeps working) and a poll waits
// for the grant. Where trust can never come (the compositor owns the keys) there is no wait: the
// readout shows the changes made elsewhere. Main thread only.
class SystemReadout final : public QObject {
    Q_OBJECT
public:
    static constexpr double trustPollInterval = 2.0;

    // Presents into `activities`; the media keys are taken only while `trust` says so. Off until
    // `follow`.
    SystemReadout(LiveActivityCenter& activities, AppSettings& settings,
                  platform::AccessibilityTrust& trust = platform::get<platform::AccessibilityTrust>(),
                  platform::Haptics& haptics = platform::get<platform::Haptics>(), QObject* parent = nullptr);

    // Follows `showHUD` from now on: the current value at once, then each change.
    void follow();
    // Off, waiting for Accessibility access, on without the keys (they can never be had), or on.
    void update(bool enabled);
    bool isWaitingForTrust() const { return trustPoll_.isRunning(); }
    // Stops the services and the poll at termination.
    void stop();

    VolumeMonitor& volume() { return volume_; }
    BrightnessMonitor& brightness() { return brightness_; }
    MediaKeyInterceptor& mediaKeys() { return mediaKeys_; }

private:
    void installHandlers();
    void showVolume(float level, bool muted);
    void showBrightness(float level);
    void stepVolume(float delta);
    void toggleMute();
    void stepBrightness(float delta);
    void tapForLevelChange(float before, float after);
    void showChangesWithoutKeys();
    void dismiss();

    LiveActivityCenter& activities_;
    AppSettings& settings_;
    platform::AccessibilityTrust& trust_;
    platform::Haptics& haptics_;
    VolumeMonitor volume_;
    BrightnessMonitor brightness_;
    MediaKeyInterceptor mediaKeys_;
    RepeatingTimer trustPoll_;
    SubscriptionSet cancellables_;
    bool keysNoted_ = false;
};

} // namespace quorvel
