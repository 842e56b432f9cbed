/*
 * Provides inert implementations of the audio, power, network, location and calendar interfaces,
 * each created by its own factory function. Plain queries answer at once with an empty result, a
 * restricted status or an audio error code. Network, location and calendar requests instead report
 * failure through a closure queued on the main queue, so callers still get the one outcome they
 * wait for. The objects keep no state of their own; the failures share one reason text.
 */
#include "platform/linux/UnavailableBackends.h"

#include "foundation/MainQueue.h"
#include "platform/AudioHardware.h"
#include "platform/CalendarStore.h"
#include "platform/LocationServices.h"
#include "platform/NetworkSession.h"
#include "platform/PowerSources.h"

namespace quorvel::platform::linux_backend::unavailable {

namespace {

const QString kReason = QStringLiteral("the backends module is not loaded");

// The system object alone exists, with an empty device list and no default output.
class NoAudioHardware final : public AudioHardware {
public:
    // The object is checked before the property. The device list exists but has no entries, hence
    // success with size 0, while the default output still has the size of one identifier.
    AudioReading<quint32> propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const override
    {
        if (object != audioSystemObject)
            return {audioStatus::badObject, 0};
        if (address.selector == AudioSelector::devices)
            return {audioStatus::noError, 0};
        if (address.selector == AudioSelector::defaultOutputDevice)
            return {audioStatus::noError, sizeof(quint32)};
        return {audioStatus::unknownProperty, 0};
    }
    AudioReading<quint32> readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const override
    {
        // On success the value is audioObjectUnknown, meaning no default output. Failures carry
        // the same value, so only the status tells them apart.
        return {status(object, address, AudioSelector::defaultOutputDevice), audioObjectUnknown};
    }
    AudioReading<float> readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const override
    {
        // Passing no readable selector means that this value type never succeeds: the system
        // object holds no float.
        return {status(object, address, std::nullopt), 0.0f};
    }
    AudioReading<QList<AudioObjectID>> readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const override
    {
        return {status(object, address, AudioSelector::devices), {}};
    }
    AudioReading<std::optional<QString>> readText(AudioObjectID object, const AudioPropertyAddress& address) const override
    {
        return {status(object, address, std::nullopt), std::nullopt};
    }
    // The default output could be set, but there is no device to make it.
    AudioStatus writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32) override
    {
        // The checks for a read run first, so a wrong object or selector keeps its own error. Only
        // a write that would otherwise be valid is turned into badObject.
        const AudioStatus settable = status(object, address, AudioSelector::defaultOutputDevice);
        return settable == audioStatus::noError ? audioStatus::badObject : settable;
    }
    AudioStatus writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float) override
    {
        return status(object, address, std::nullopt);
    }
    // Nothing ever changes, so no listener is kept and none ever runs.
    AudioStatus addPropertyListener(AudioObjectID object, const AudioPropertyAddress&, AudioDeliveryQueue, const AudioListener&) override
    {
        // Success lets callers register on the system object as usual, although the listener is
        // dropped.
        return object == audioSystemObject ? audioStatus::noError : audioStatus::badObject;
    }
    AudioStatus removePropertyListener(AudioObjectID, const AudioPropertyAddress&, AudioDeliveryQueue, const AudioListener&) override
    {
        // Succeeds for any arguments, because there is no registration to look up.
        return audioStatus::noError;
    }

private:
    // A read of the value type the system object holds at `address` when it is `readable`.
    static AudioStatus status(AudioObjectID object, const AudioPropertyAddress& address, std::optional<AudioSelector> readable)
    {
        if (object != audioSystemObject)
            return audioStatus::badObject;
        // An empty `readable` equals no selector, so it falls through to the errors below. Asking
        // for the device list as text therefore gives badPropertySize, while a selector the object
        // does not hold gives unknownProperty.
        if (address.selector == readable)
            return audioStatus::noError;
        const bool held = address.selector == AudioSelector::devices || address.selector == AudioSelector::defaultOutputDevice;
        return held ? audioStatus::badPropertySize : audioStatus::unknownProperty;
    }
};

class NoPowerSources final : public PowerSources {
public:
    QStringList powerSourcesList() const override { return {}; }
    std::optional<PowerSourceDescription> powerSourceDescription(const QString&) const override { return std::nullopt; }
};

class NoNetworkSession final : public NetworkSession {
public:
    void get(const NetworkRequest&, QObject* context, std::function<void(NetworkReply)> done) override
    {
        // The request is not looked at. The callback is moved into the closure because the
        // parameter is gone once get returns, before the queue runs it.
        mainQueue::async(context, [done = std::move(done)] { done(NetworkReply{kReason, std::nullopt, {}, {}}); });
    }
};

class NoLocationManager final : public LocationManager {
public:
    // Stays restricted whatever is asked: requestWhenInUseAuthorization does nothing, so callers
    // must not wait for a change of status after it.
    LocationAuthorizationStatus authorizationStatus() const override { return LocationAuthorizationStatus::restricted; }
    void setDesiredAccuracy(LocationAccuracy) override {}
    void requestWhenInUseAuthorization() override {}
    void requestLocation() override
    {
        // The closure uses this manager to emit the signal, so the manager is also given to the
        // queue as the context.
        mainQueue::async(this, [this] { Q_EMIT didFailWithError(kReason); });
    }
};

class NoLocationServices final : public LocationServices {
public:
    std::unique_ptr<LocationManager> makeManager() override { return std::make_unique<NoLocationManager>(); }
};

class NoCalendarStore final : public CalendarStore {
public:
    EventAuthorizationStatus authorizationStatus() const override { return EventAuthorizationStatus::restricted; }
    void requestFullAccessToEvents(EventAccessCompletion completion) override
    {
        // No context object is given: the closure holds only the completion and does not touch the
        // store, so it does not need the store to be alive when it runs.
        mainQueue::async(nullptr, [completion = std::move(completion)] { completion(false, kReason); });
    }
    // Empty for every predicate, in line with the refused access.
    QList<CalendarEvent> events(const EventPredicate&) const override { return {}; }
};

} // namespace

// The concrete classes are local to this source, so callers depend on the interface alone and own
// what they receive.
std::unique_ptr<AudioHardware> audioHardware()
{
    return std::make_unique<NoAudioHardware>();
}

std::unique_ptr<PowerSources> powerSources()
{
    return std::make_unique<NoPowerSources>();
}

std::unique_ptr<NetworkSession> networkSession()
{
    return std::make_unique<NoNetworkSession>();
}

std::unique_ptr<LocationServices> locationServices()
{
    return std::make_unique<NoLocationServices>();
}

// Each call makes a new store; as it has no members, separate stores answer alike.
std::unique_ptr<CalendarStore> calendarStore()
{
    return std::make_unique<NoCalendarStore>();
}

} // namespace quorvel::platform::linux_backend::unavailable
