#pragma once

#include "platform/AudioHardware.h"
#include "platform/BackendReference.h"

#include <QObject>

#include <functional>

namespace quorvel {

// Follows and changes the volume and mute of the system's default output device. While running it
// reports changes made by any means through `onChange`; the first values of a device are taken
// silently, so only later changes are reported. Main thread only.
class VolumeMonitor : public QObject {
    Q_OBJECT

public:
    // The level before and after a step, each from 0 to 1.
    struct Step {
        float before = 0;
        float after = 0;
        bool operator==(const Step&) const = default;
    };

    // The mute state after a toggle and the device's volume at that moment.
    struct MuteToggle {
        bool muted = false;
        float volume = 0;
        bool operator==(const MuteToggle&) const = default;
    };

    // Without a backend handed in, the installed one is asked for at the start.
    explicit VolumeMonitor(platform::BackendReference<platform::AudioHardware> hardware = {}, QObject* parent = nullptr);

    void start();
    void stop();

    // Adds `delta` to the volume, limited to 0 through 1; a step upwards clears the mute first.
    Step step(float delta);
    MuteToggle toggleMute();

    bool isRunning() const { return running_; }

    // A change of volume or mute by any means while running; called on the main thread.
    std::function<void(float volume, bool muted)> onChange;

private:
    void attachToDefaultDevice();
    void detachListeners();
    void deviceValuesChanged();
    void defaultDeviceChanged();
    float currentVolume() const;
    bool currentMute() const;

    platform::BackendReference<platform::AudioHardware> hardware_;
    platform::AudioObjectID deviceID_ = platform::audioObjectUnknown;
    bool primed_ = false;
    bool running_ = false;
    const platform::AudioPropertyAddress volumeAddress_{platform::AudioSelector::virtualMainVolume, platform::AudioScope::output,
                                                        platform::audioElementMain};
    const platform::AudioPropertyAddress muteAddress_{platform::AudioSelector::mute, platform::AudioScope::output,
                                                      platform::audioElementMain};
    const platform::AudioPropertyAddress defaultDeviceAddress_{platform::AudioSelector::defaultOutputDevice,
                                                               platform::AudioScope::global, platform::audioElementMain};
    // Kept so that each removal hands back the very block that was added.
    platform::AudioListener defaultDeviceListener_;
    platform::AudioListener volumeListener_;
    platform::AudioListener muteListener_;
};

} // namespace quorvel
