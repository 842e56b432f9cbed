/*
 * Keeps a local copy of the sound system's output devices and default output, and replaces it
 * wholesale instead of patching it. Both listeners lead to the same full refresh, so a change to
 * either the default or the device list re-reads both. A selection takes a shortcut: it writes the
 * new default and updates the local ID before the listener answers. Listeners are delivered on the
 * main queue, where the state is used.
 */
#include "services/AudioOutputController.h"

#include "foundation/Log.h"

#include <QPointer>

#include <algorithm>

namespace quorvel {

using namespace platform;

namespace {

constexpr AudioPropertyAddress nameAddress{AudioSelector::name, AudioScope::global, audioElementMain};
constexpr AudioPropertyAddress outputStreamsAddress{AudioSelector::streams, AudioScope::output, audioElementMain};
constexpr quint32 bytesPerID = 4;

} // namespace

AudioOutputController::AudioOutputController(BackendReference<AudioHardware> hardware, Haptics& haptics, QObject* parent)
    : QObject(parent)
    , hardware_(hardware)
    , haptics_(haptics)
{
}

AudioOutputController::~AudioOutputController()
{
    // Both listeners are created together in observe(), so an empty one means that start() never
    // ran and nothing was added.
    if (!listener_)
        return;
    hardware_->removePropertyListener(audioSystemObject, defaultAddress_, AudioDeliveryQueue::main, listener_);
    hardware_->removePropertyListener(audioSystemObject, listAddress_, AudioDeliveryQueue::main, deviceListListener_);
}

void AudioOutputController::start()
{
    if (listener_)
        return;
    refresh();
    observe();
}

std::optional<AudioOutputController::Device> AudioOutputController::current() const
{
    if (!currentID_)
        return std::nullopt;
    // The default can be a device that the list leaves out. With ID 41 listed and an unnamed 63 as
    // the default, currentID() gives 63 but this finds nothing.
    const auto found = std::find_if(devices_.cbegin(), devices_.cend(), [this](const Device& d) { return d.id == *currentID_; });
    return found == devices_.cend() ? std::nullopt : std::optional<Device>(*found);
}

void AudioOutputController::refresh()
{
    // The list is replaced before the ID is announced, so a slot on currentIDChanged that calls
    // current() searches the new devices. During devicesChanged the ID is still the previous one.
    devices_ = outputDevices();
    Q_EMIT devicesChanged(devices_);
    setCurrentID(readDefaultOutput());
}

void AudioOutputController::select(const Device& device)
{
    const AudioStatus status = hardware_->writeUInt32(audioSystemObject, defaultAddress_, device.id);
    if (status != audioStatus::noError) {
        log::write(lcDevices, QStringLiteral("could not switch output to ") + device.name + QStringLiteral(" (status ")
                   + QString::number(status) + QStringLiteral(")."));
        return;
    }
    // The listener's refresh follows; the chooser should not wait for it.
    setCurrentID(device.id);
    haptics_.perform(HapticPattern::alignment, HapticTiming::drawCompleted);
}

std::optional<QString> AudioOutputController::name(AudioObjectID id, const AudioHardware& hardware)
{
    const AudioReading<std::optional<QString>> text = hardware.readText(id, nameAddress);
    if (!text.succeeded() || !text.value || text.value->isEmpty())
        return std::nullopt;
    return *text.value;
}

QList<AudioOutputController::Device> AudioOutputController::outputDevices() const
{
    const AudioReading<quint32> size = hardware_->propertyDataSize(audioSystemObject, listAddress_);
    // Fewer than 4 bytes cannot hold even one ID, so the list is not read. The size serves only as
    // this check.
    if (!size.succeeded() || size.value < bytesPerID)
        return {};
    const AudioReading<QList<AudioObjectID>> ids = hardware_->readObjectList(audioSystemObject, listAddress_);
    if (!ids.succeeded())
        return {};
    QList<Device> devices;
    for (AudioObjectID id : ids.value) {
        if (!hasOutputStreams(id))
            continue;
        if (const std::optional<QString> deviceName = name(id, *hardware_))
            devices.append(Device{id, *deviceName});
    }
    return devices;
}

bool AudioOutputController::hasOutputStreams(AudioObjectID id) const
{
    // The size is asked for in the output scope, so a device with input streams alone reports 0
    // bytes and is left out.
    const AudioReading<quint32> size = hardware_->propertyDataSize(id, outputStreamsAddress);
    return size.succeeded() && size.value > 0;
}

std::optional<AudioObjectID> AudioOutputController::readDefaultOutput() const
{
    const AudioReading<quint32> device = hardware_->readUInt32(audioSystemObject, defaultAddress_);
    if (!device.succeeded() || device.value == audioObjectUnknown)
        return std::nullopt;
    return device.value;
}

void AudioOutputController::observe()
{
    // A notification may still arrive once the controller is gone; the guard turns it into a
    // no-op.
    QPointer<AudioOutputController> guard(this);
    auto refreshIfAlive = [guard](AudioObjectID, const QList<AudioPropertyAddress>&) {
        if (guard)
            guard->refresh();
    };
    // Each listener is stored before it is added, because the destructor must hand back the same
    // object.
    listener_ = makeAudioListener(refreshIfAlive);
    deviceListListener_ = makeAudioListener(refreshIfAlive);
    hardware_->addPropertyListener(audioSystemObject, defaultAddress_, AudioDeliveryQueue::main, listener_);
    hardware_->addPropertyListener(audioSystemObject, listAddress_, AudioDeliveryQueue::main, deviceListListener_);
}

void AudioOutputController::setCurrentID(std::optional<AudioObjectID> id)
{
    currentID_ = id;
    // Emitted even when the ID is unchanged, so a successful select() is announced again by the
    // refresh that follows.
    Q_EMIT currentIDChanged(currentID_);
}

} // namespace quorvel
