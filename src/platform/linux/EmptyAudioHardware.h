#pragma once

#include "platform/AudioHardware.h"

namespace quorvel::platform::linux_backend {

// A sound system without devices: the system object lists none and has no default output device,
// every other object is unknown, and since nothing ever changes no listener is kept. Stands in until
// the sound server is reached.
class EmptyAudioHardware final : public AudioHardware {
public:
    AudioReading<quint32> propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<quint32> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<float> readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<QList<AudioObjectID>> readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioReading<std::optional<QString>> readText(AudioObjectID object, const AudioPropertyAddress& address) const override;
    AudioStatus writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32 value) override;
    AudioStatus writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value) override;
    AudioStatus addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                    const AudioListener& listener) override;
    AudioStatus removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue queue,
                                       const AudioListener& listener) override;
};

} // namespace quorvel::platform::linux_backend
