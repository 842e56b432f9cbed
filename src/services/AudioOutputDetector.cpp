#include "services/AudioOutputDetector.h"

#include "foundation/MainQueue.h"
#include "services/AudioOutputController.h"

#include <QPointer>

namespace quorvel {

using namespace platform;

AudioOutputDetector::AudioOutputDetector(BackendReference<AudioHardware> hardware, QObject* parent)
    : QObject(parent)
    , hardware_(hardware)
{
}

void AudioOutputDetector::start()
{
    if (listening_)
        return;
    lastName_ = defaultOutputName();
    // The block runs on a utility thread: there it only reads the sound system, and it touches the
    // detector (its last name, its callback) only back on the main queue, so no state is shared
    // between threads.
    QPointer<AudioOutputDetector> guard(this);
    AudioHardware* hardware = &*hardware_;
    const AudioPropertyAddress address = address_;
    listener_ = makeAudioListener([guard, hardware, address](AudioObjectID, const QList<AudioPropertyAddress>&) {
        const AudioReading<quint32> device = hardware->readUInt32(audioSystemObject, address);
        if (!device.succeeded() || device.value == audioObjectUnknown)
            return;
        const std::optional<QString> name = AudioOutputController::name(device.value, *hardware);
        if (!name)
            return;
        mainQueue::async(nullptr, [guard, name = *name] {
            if (guard)
                guard->nameRead(name);
        });
    });
    hardware_->addPropertyListener(audioSystemObject, address_, AudioDeliveryQueue::utility, listener_);
    listening_ = true;
}

void AudioOutputDetector::stop()
{
    if (!listening_ || !listener_)
        return;
    hardware_->removePropertyListener(audioSystemObject, address_, AudioDeliveryQueue::utility, listener_);
    listener_.reset();
    listening_ = false;
}

std::optional<QString> AudioOutputDetector::defaultOutputName() const
{
    const AudioReading<quint32> device = hardware_->readUInt32(audioSystemObject, address_);
    if (!device.succeeded() || device.value == audioObjectUnknown)
        return std::nullopt;
    return AudioOutputController::name(device.value, *hardware_);
}

void AudioOutputDetector::nameRead(const QString& name)
{
    // A name read just before a stop arrives after it: a stopped detector announces nothing.
    if (!listening_ || name == lastName_)
        return;
    // The first device named, as when the sound server answers after the start, is not a change.
    const bool first = !lastName_;
    lastName_ = name;
    if (!first && onChange)
        onChange(name);
}

} // namespace quorvel
