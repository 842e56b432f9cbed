#pragma once

#include "platform/AudioProperty.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::platform {

// A property listener: told which object changed and which of its watched addresses. Removal goes by
// identity, so keep the very pointer that was added and hand it back.
using AudioListenerBlock = std::function<void(AudioObjectID object, const QList<AudioPropertyAddress>& addresses)>;
using AudioListener = std::shared_ptr<const AudioListenerBlock>;

inline AudioListener makeAudioListener(AudioListenerBlock block)
{
    return std::make_shared<const AudioListenerBlock>(std::move(block));
}

// Where a listener runs: a later turn of the main queue, or the shared background pool (a global
// queue of utility priority).
enum class AudioDeliveryQueue { main, utility };

// A read: `value` is meaningful only when `status` is audioStatus::noError.
template <typename T>
struct AudioReading {
    AudioStatus status = audioStatus::noError;
    T value{};

    bool succeeded() const { return status == audioStatus::noError; }
};

// The sound system as a tree of objects with addressed properties: the system object (devices,
// default output device), devices (name, streams, volume, mute) and streams.
//
// Reads and writes are synchronous and may be called from any thread (listeners on the utility queue
// read here). A backend over an asynchronous server (PulseAudio) answers reads from a cache that it
// keeps current from the server's change events, applies a write to that cache at once before sending
// it (so a read right after a write sees it), and reports the server's refusal as a status when it can
// tell at once (an unknown device) and otherwise by the value reverting. A listener fires after its
// property's value has changed, by whatever means, this program's own writes included; a write of the
// value already held changes nothing and fires nothing. A firing whose listener was removed before it
// ran is dropped.
class AudioHardware {
public:
    virtual ~AudioHardware() = default;

    // The size in bytes of the property's value: 4 for a number, 4 per id for a list, 8 for a text
    // reference.
    virtual AudioReading<quint32> propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual AudioReading<quint32> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual AudioReading<float> readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    virtual AudioReading<QList<AudioObjectID>> readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const = 0;
    // A text reference; its value is absent when the object holds no text there.
    virtual AudioReading<std::optional<QString>> readText(AudioObjectID object, const AudioPropertyAddress& address) const = 0;

    virtual AudioStatus writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32 value) = 0;
    virtual AudioStatus writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value) = 0;

    // The backend keeps `listener` until it is removed with the same object, address, queue and pointer.
    virtual AudioStatus addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                            const AudioListener& listener) = 0;
    virtual AudioStatus removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                               const AudioListener& listener) = 0;
};

} // namespace quorvel::platform
