#pragma once

#include "platform/AudioHardware.h"

#include <QList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

namespace quorvel::test {

// A sound system the test builds: devices with names, output streams, volume and mute, a default
// output device, and failures per property. Like the real one, a change of a value (by the test or by
// the program's writes) fires the listeners of that property on their queue; the test runs them with
// the virtual clock (runUntilIdle for the main queue, drainBackground for the utility queue).
class SimulatedAudioHardware final : public platform::AudioHardware {
public:
    using Value = std::variant<quint32, float, QList<platform::AudioObjectID>, std::optional<QString>>;

    struct Device {
        platform::AudioObjectID id = 0;
        std::optional<QString> name;      // absent: the device holds no name text
        int outputStreams = 1;            // 0: an input-only device
        std::optional<float> volume = 0.5f; // absent: the device has no main volume
        std::optional<bool> muted = false;  // absent: the device has no mute
    };

    struct Write {
        platform::AudioObjectID object = 0;
        platform::AudioPropertyAddress address;
        Value value;
        platform::AudioStatus status = platform::audioStatus::noError; // what the write answered
        bool operator==(const Write&) const = default;
    };

    struct Registration {
        platform::AudioObjectID object = 0;
        platform::AudioPropertyAddress address;
        platform::AudioDeliveryQueue queue = platform::AudioDeliveryQueue::main;
        platform::AudioListener listener;
    };

    static constexpr platform::AudioPropertyAddress defaultOutputAddress{platform::AudioSelector::defaultOutputDevice};
    static constexpr platform::AudioPropertyAddress deviceListAddress{platform::AudioSelector::devices};
    static constexpr platform::AudioPropertyAddress volumeAddress{platform::AudioSelector::virtualMainVolume, platform::AudioScope::output};
    static constexpr platform::AudioPropertyAddress muteAddress{platform::AudioSelector::mute, platform::AudioScope::output};
    static constexpr platform::AudioPropertyAddress outputStreamsAddress{platform::AudioSelector::streams, platform::AudioScope::output};
    static constexpr platform::AudioPropertyAddress nameAddress{platform::AudioSelector::name};

    SimulatedAudioHardware();

    // --- the test's side ---
    // Replaces the devices (in this order) with all their properties; fires the device-list listeners
    // when the list changes and the property listeners of devices that stay and change.
    void setDevices(const QList<Device>& devices);
    void setDefaultOutputDevice(platform::AudioObjectID device);
    void setVolume(platform::AudioObjectID device, float volume);
    void setMuted(platform::AudioObjectID device, bool muted);
    // Any property of an existing object; fires its listeners when the value changes.
    void setProperty(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, const Value& value);
    // Reads (and size queries) or writes of the property answer `status` until cleared with noError.
    void failReads(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, platform::AudioStatus status);
    void failWrites(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, platform::AudioStatus status);
    // Fires the property's listeners without any change, as a spurious notification.
    void fireListeners(platform::AudioObjectID object, const platform::AudioPropertyAddress& address);

    std::optional<Value> property(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const;
    std::optional<float> volume(platform::AudioObjectID device) const;
    std::optional<bool> muted(platform::AudioObjectID device) const;
    platform::AudioObjectID defaultOutputDevice() const;
    QList<Registration> listeners() const { return *registrations_; }
    int listenerCount(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const;

    QList<Write> writes; // every write the program made, refused ones included

    // --- the program's side ---
    platform::AudioReading<quint32> propertyDataSize(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const override;
    platform::AudioReading<quint32> readUInt32(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const override;
    platform::AudioReading<float> readFloat32(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const override;
    platform::AudioReading<QList<platform::AudioObjectID>> readObjectList(platform::AudioObjectID object,
                                                                         const platform::AudioPropertyAddress& address) const override;
    platform::AudioReading<std::optional<QString>> readText(platform::AudioObjectID object,
                                                            const platform::AudioPropertyAddress& address) const override;
    platform::AudioStatus writeUInt32(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, quint32 value) override;
    platform::AudioStatus writeFloat32(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, float value) override;
    platform::AudioStatus addPropertyListener(platform::AudioObjectID object, const platform::AudioPropertyAddress& address,
                                              platform::AudioDeliveryQueue queue, const platform::AudioListener& listener) override;
    platform::AudioStatus removePropertyListener(platform::AudioObjectID object, const platform::AudioPropertyAddress& address,
                                                 platform::AudioDeliveryQueue queue, const platform::AudioListener& listener) override;

private:
    using Key = std::tuple<platform::AudioObjectID, quint32, quint32, quint32>;
    static Key keyOf(platform::AudioObjectID object, const platform::AudioPropertyAddress& address);

    bool exists(platform::AudioObjectID object) const;
    template <typename T>
    platform::AudioReading<T> read(platform::AudioObjectID object, const platform::AudioPropertyAddress& address) const;
    platform::AudioStatus write(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, const Value& value);
    platform::AudioStatus writeStatus(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, const Value& value) const;
    void store(platform::AudioObjectID object, const platform::AudioPropertyAddress& address, const Value& value);
    void addDeviceProperties(const Device& device);
    void removeObject(platform::AudioObjectID object);

    std::map<Key, Value> values_;
    std::map<Key, platform::AudioStatus> readFailures_;
    std::map<Key, platform::AudioStatus> writeFailures_;
    // Shared with queued deliveries, which look here to drop firings of listeners removed meanwhile.
    std::shared_ptr<QList<Registration>> registrations_;
};

} // namespace quorvel::test
