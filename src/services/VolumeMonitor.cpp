/*
 * Keeps one listener each for volume and mute on the default output device, plus one on the system
 * object that moves them when the default changes. Both device listeners lead to
 * deviceValuesChanged, which reads the two values afresh for onChange, so a report carries the
 * full state whichever of them changed. step and toggleMute write to the device named by
 * deviceID_, which is set only while the monitor runs.
 */
#include "services/VolumeMonitor.h"

#include "foundation/UnitInterval.h"

#include <QPointer>

namespace quorvel {

using namespace platform;

namespace {

// A listener that calls `reaction` on the monitor while it exists; it holds the monitor weakly.
AudioListener listenerCalling(VolumeMonitor* monitor, void (VolumeMonitor::*reaction)())
{
    QPointer<VolumeMonitor> guard(monitor);
    return makeAudioListener([guard, reaction](AudioObjectID, const QList<AudioPropertyAddress>&) {
        if (guard)
            (guard.data()->*reaction)();
    });
}

} // namespace

VolumeMonitor::VolumeMonitor(BackendReference<AudioHardware> hardware, QObject* parent)
    : QObject(parent)
    , hardware_(hardware)
{
}

void VolumeMonitor::start()
{
    if (running_)
        return;
    running_ = true;
    attachToDefaultDevice();
    defaultDeviceListener_ = listenerCalling(this, &VolumeMonitor::defaultDeviceChanged);
    hardware_->addPropertyListener(audioSystemObject, defaultDeviceAddress_, AudioDeliveryQueue::main, defaultDeviceListener_);
}

void VolumeMonitor::stop()
{
    if (!running_)
        return;
    // Cleared first, so a default-device notification that still lands later ends at the check in
    // defaultDeviceChanged and attaches nothing.
    running_ = false;
    detachListeners();
    hardware_->removePropertyListener(audioSystemObject, defaultDeviceAddress_, AudioDeliveryQueue::main, defaultDeviceListener_);
    defaultDeviceListener_.reset();
}

void VolumeMonitor::defaultDeviceChanged()
{
    if (!running_)
        return;
    // Has to come before the attach, which overwrites deviceID_ and both listeners; the old
    // device's registrations could not be removed after that.
    detachListeners();
    // The new device's values are taken silently, like those of the first one.
    primed_ = false;
    attachToDefaultDevice();
}

void VolumeMonitor::attachToDefaultDevice()
{
    const AudioReading<quint32> device = hardware_->readUInt32(audioSystemObject, defaultDeviceAddress_);
    // Without a default device deviceID_ stays unknown and nothing is registered;
    // defaultDeviceChanged tries again at the next change of default.
    if (!device.succeeded() || device.value == audioObjectUnknown)
        return;
    deviceID_ = device.value;
    volumeListener_ = listenerCalling(this, &VolumeMonitor::deviceValuesChanged);
    muteListener_ = listenerCalling(this, &VolumeMonitor::deviceValuesChanged);
    hardware_->addPropertyListener(deviceID_, volumeAddress_, AudioDeliveryQueue::main, volumeListener_);
    hardware_->addPropertyListener(deviceID_, muteAddress_, AudioDeliveryQueue::main, muteListener_);
    // After a device switch this call only sets primed_, and the next notification is the first to
    // reach onChange.
    deviceValuesChanged();
}

void VolumeMonitor::detachListeners()
{
    if (deviceID_ == audioObjectUnknown)
        return;
    hardware_->removePropertyListener(deviceID_, volumeAddress_, AudioDeliveryQueue::main, volumeListener_);
    hardware_->removePropertyListener(deviceID_, muteAddress_, AudioDeliveryQueue::main, muteListener_);
    volumeListener_.reset();
    muteListener_.reset();
    deviceID_ = audioObjectUnknown;
}

void VolumeMonitor::deviceValuesChanged()
{
    if (!primed_) {
        primed_ = true;
        return;
    }
    if (onChange)
        onChange(currentVolume(), currentMute());
}

float VolumeMonitor::currentVolume() const
{
    const AudioReading<float> volume = hardware_->readFloat32(deviceID_, volumeAddress_);
    return volume.succeeded() ? clampToUnit(volume.value) : 0.0f;
}

bool VolumeMonitor::currentMute() const
{
    const AudioReading<quint32> mute = hardware_->readUInt32(deviceID_, muteAddress_);
    return mute.succeeded() && mute.value == 1;
}

VolumeMonitor::Step VolumeMonitor::step(float delta)
{
    const float before = currentVolume();
    // From 0.95 a delta of 0.1 gives 1, not 1.05. The returned level is this computed one, not a
    // value read back from the device.
    const float after = clampToUnit(before + delta);
    if (delta > 0)
        hardware_->writeUInt32(deviceID_, muteAddress_, 0);
    hardware_->writeFloat32(deviceID_, volumeAddress_, after);
    return {before, after};
}

VolumeMonitor::MuteToggle VolumeMonitor::toggleMute()
{
    const bool muted = currentMute();
    // A failed mute reading counts as unmuted, so the toggle then writes 1 and returns true.
    hardware_->writeUInt32(deviceID_, muteAddress_, muted ? 0 : 1);
    return {!muted, currentVolume()};
}

} // namespace quorvel
