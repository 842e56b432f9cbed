/*
 * Simulates audio hardware as a map from object and property address to a typed value. Test
 * setters and successful program writes both end in store(), which saves a changed value and
 * queues that property's listeners. Program calls first pass checks for existence, forced failures
 * and type, while the test's setters skip the forced failures and aren't recorded in writes.
 * Listeners run later on their queue, so they see the state at delivery time, not at the time of
 * the change.
 */
#include "support/SimulatedAudioHardware.h"

#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"

#include <algorithm>

namespace quorvel::test {

using namespace platform;

namespace {
// The listener handle itself is compared, so removal needs the same handle that was added, along
// with the same queue.
bool sameRegistration(const SimulatedAudioHardware::Registration& a, const SimulatedAudioHardware::Registration& b)
{
    return a.object == b.object && a.address == b.address && a.queue == b.queue && a.listener == b.listener;
}

// Sizes in bytes: a list takes 4 per ID, so three devices give 12 and none give 0. Text counts as
// 8 whether or not it is present, and numbers as 4.
quint32 sizeOf(const SimulatedAudioHardware::Value& value)
{
    if (const auto* list = std::get_if<QList<AudioObjectID>>(&value))
        return quint32(list->size() * 4);
    if (std::holds_alternative<std::optional<QString>>(value))
        return 8;
    return 4;
}

// Only the default output on the system object, and volume and mute on devices, accept program
// writes. The device list, names and streams are read-only to the program.
bool isWritable(AudioObjectID object, const AudioPropertyAddress& address)
{
    if (object == audioSystemObject)
        return address == SimulatedAudioHardware::defaultOutputAddress;
    return address == SimulatedAudioHardware::volumeAddress || address == SimulatedAudioHardware::muteAddress;
}

// Runs the listener on its queue unless it has been removed by the time the delivery comes round.
void deliver(const std::weak_ptr<QList<SimulatedAudioHardware::Registration>>& registrations,
             const SimulatedAudioHardware::Registration& registration)
{
    // Captures copies and a weak pointer, so a delivery that is still queued when the hardware is
    // destroyed finds no list and does nothing.
    auto run = [registrations, registration] {
        const auto current = registrations.lock();
        if (!current)
            return;
        // The match is by content, so a listener removed and added again in the same way before
        // delivery still gets the earlier firing.
        const bool stillAdded = std::any_of(current->cbegin(), current->cend(), [&](const auto& r) { return sameRegistration(r, registration); });
        if (stillAdded)
            (*registration.listener)(registration.object, {registration.address});
    };
    if (registration.queue == AudioDeliveryQueue::main)
        mainQueue::async(nullptr, run);
    else
        Scheduler::current().runInBackground(QString(), run);
}
} // namespace

// Both system properties must exist from the start: setDevices() and exists() look up the list
// with at(), and defaultOutputDevice() dereferences its result unchecked.
SimulatedAudioHardware::SimulatedAudioHardware() : registrations_(std::make_shared<QList<Registration>>())
{
    values_[keyOf(audioSystemObject, deviceListAddress)] = QList<AudioObjectID>{};
    values_[keyOf(audioSystemObject, defaultOutputAddress)] = quint32(audioObjectUnknown);
}

SimulatedAudioHardware::Key SimulatedAudioHardware::keyOf(AudioObjectID object, const AudioPropertyAddress& address)
{
    return {object, quint32(address.selector), quint32(address.scope), address.element};
}

// The list is stored last, after the properties are in place. Going from devices 1, 2 to 2, 3
// erases the values of 1, stores those of 2 and 3, then announces the new list. The same IDs in
// another order also count as a change. The default output is left alone, even if its device has
// gone.
void SimulatedAudioHardware::setDevices(const QList<Device>& devices)
{
    const QList<AudioObjectID> before = std::get<QList<AudioObjectID>>(values_.at(keyOf(audioSystemObject, deviceListAddress)));
    QList<AudioObjectID> after;
    for (const Device& device : devices)
        after.append(device.id);
    for (AudioObjectID gone : before) {
        if (!after.contains(gone))
            removeObject(gone);
    }
    // Uses store() rather than setProperty(), whose assertion would reject a new device that isn't
    // in the list yet.
    for (const Device& device : devices)
        addDeviceProperties(device);
    store(audioSystemObject, deviceListAddress, after);
}

void SimulatedAudioHardware::addDeviceProperties(const Device& device)
{
    // An absent value erases the property, so later reads answer unknownProperty; erasing fires no
    // listeners.
    auto assign = [&](const AudioPropertyAddress& address, std::optional<Value> value) {
        if (value)
            store(device.id, address, *value);
        else
            values_.erase(keyOf(device.id, address));
    };
    QList<AudioObjectID> streams;
    // Derives distinct stream IDs from the device: device 7 with two streams gets 701 and 702.
    // They are only list entries, so reading a stream as an object answers badObject unless a
    // device has that ID.
    for (int i = 0; i < device.outputStreams; ++i)
        streams.append(device.id * 100 + AudioObjectID(i) + 1);
    // The name is always stored, even when it holds no text, so reading it succeeds with an empty
    // optional. Missing volume or mute removes the property instead.
    assign(nameAddress, Value(device.name));
    assign(outputStreamsAddress, Value(streams));
    assign(volumeAddress, device.volume ? std::optional<Value>(*device.volume) : std::nullopt);
    assign(muteAddress, device.muted ? std::optional<Value>(quint32(*device.muted ? 1 : 0)) : std::nullopt);
}

// Drops the values only. Listener registrations and forced failures for this ID stay, and apply
// again if the device returns.
void SimulatedAudioHardware::removeObject(AudioObjectID object)
{
    std::erase_if(values_, [object](const auto& entry) { return std::get<0>(entry.first) == object; });
}

void SimulatedAudioHardware::setDefaultOutputDevice(AudioObjectID device)
{
    store(audioSystemObject, defaultOutputAddress, quint32(device));
}

void SimulatedAudioHardware::setVolume(AudioObjectID device, float volume)
{
    setProperty(device, volumeAddress, volume);
}

void SimulatedAudioHardware::setMuted(AudioObjectID device, bool muted)
{
    setProperty(device, muteAddress, quint32(muted ? 1 : 0));
}

// Can also create a property the device lacked, and doesn't check the value's type against the
// stored one.
void SimulatedAudioHardware::setProperty(AudioObjectID object, const AudioPropertyAddress& address, const Value& value)
{
    Q_ASSERT_X(exists(object), "SimulatedAudioHardware::setProperty", "add the device with setDevices first");
    store(object, address, value);
}

// Failures are kept apart from values, so they can be set before the device exists and survive
// setDevices().
void SimulatedAudioHardware::failReads(AudioObjectID object, const AudioPropertyAddress& address, AudioStatus status)
{
    if (status == audioStatus::noError)
        readFailures_.erase(keyOf(object, address));
    else
        readFailures_[keyOf(object, address)] = status;
}

void SimulatedAudioHardware::failWrites(AudioObjectID object, const AudioPropertyAddress& address, AudioStatus status)
{
    if (status == audioStatus::noError)
        writeFailures_.erase(keyOf(object, address));
    else
        writeFailures_[keyOf(object, address)] = status;
}

void SimulatedAudioHardware::fireListeners(AudioObjectID object, const AudioPropertyAddress& address)
{
    // Deliveries are queued rather than run inside this loop, so a listener that adds or removes
    // registrations can't change the list during the walk.
    for (const Registration& registration : *registrations_) {
        if (registration.object == object && registration.address == address)
            deliver(registrations_, registration);
    }
}

void SimulatedAudioHardware::store(AudioObjectID object, const AudioPropertyAddress& address, const Value& value)
{
    const Key key = keyOf(object, address);
    const auto found = values_.find(key);
    // Storing an equal value is silent: setting volume 0.5 twice fires once at most.
    if (found != values_.end() && found->second == value)
        return;
    values_[key] = value;
    fireListeners(object, address);
}

// Shows the stored value to the test even while forced failures make the program's reads fail.
std::optional<SimulatedAudioHardware::Value> SimulatedAudioHardware::property(AudioObjectID object, const AudioPropertyAddress& address) const
{
    const auto found = values_.find(keyOf(object, address));
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

std::optional<float> SimulatedAudioHardware::volume(AudioObjectID device) const
{
    const auto value = property(device, volumeAddress);
    // std::get throws if setProperty() stored something other than a float here.
    return value ? std::optional<float>(std::get<float>(*value)) : std::nullopt;
}

std::optional<bool> SimulatedAudioHardware::muted(AudioObjectID device) const
{
    const auto value = property(device, muteAddress);
    return value ? std::optional<bool>(std::get<quint32>(*value) == 1) : std::nullopt;
}

AudioObjectID SimulatedAudioHardware::defaultOutputDevice() const
{
    return std::get<quint32>(*property(audioSystemObject, defaultOutputAddress));
}

// Identical registrations are counted separately.
int SimulatedAudioHardware::listenerCount(AudioObjectID object, const AudioPropertyAddress& address) const
{
    return int(std::count_if(registrations_->cbegin(), registrations_->cend(),
                             [&](const Registration& r) { return r.object == object && r.address == address; }));
}

bool SimulatedAudioHardware::exists(AudioObjectID object) const
{
    if (object == audioSystemObject)
        return true;
    return std::get<QList<AudioObjectID>>(values_.at(keyOf(audioSystemObject, deviceListAddress))).contains(object);
}

// The order of checks decides the answer: a missing object wins over a forced failure, which wins
// over a missing property. The type is checked last, so reading the float volume as an integer
// gives badPropertySize although both take 4 bytes.
template <typename T>
AudioReading<T> SimulatedAudioHardware::read(AudioObjectID object, const AudioPropertyAddress& address) const
{
    if (!exists(object))
        return {audioStatus::badObject, {}};
    const Key key = keyOf(object, address);
    if (const auto failure = readFailures_.find(key); failure != readFailures_.end())
        return {failure->second, {}};
    const auto found = values_.find(key);
    if (found == values_.end())
        return {audioStatus::unknownProperty, {}};
    if (const T* value = std::get_if<T>(&found->second))
        return {audioStatus::noError, *value};
    return {audioStatus::badPropertySize, {}};
}

AudioReading<quint32> SimulatedAudioHardware::propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const
{
    if (!exists(object))
        return {audioStatus::badObject, 0};
    const Key key = keyOf(object, address);
    if (const auto failure = readFailures_.find(key); failure != readFailures_.end())
        return {failure->second, 0};
    const auto found = values_.find(key);
    if (found == values_.end())
        return {audioStatus::unknownProperty, 0};
    return {audioStatus::noError, sizeOf(found->second)};
}

AudioReading<quint32> SimulatedAudioHardware::readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    return read<quint32>(object, address);
}

AudioReading<float> SimulatedAudioHardware::readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    return read<float>(object, address);
}

AudioReading<QList<AudioObjectID>> SimulatedAudioHardware::readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const
{
    return read<QList<AudioObjectID>>(object, address);
}

AudioReading<std::optional<QString>> SimulatedAudioHardware::readText(AudioObjectID object, const AudioPropertyAddress& address) const
{
    return read<std::optional<QString>>(object, address);
}

// Checks run from missing object and forced failure to missing property, read-only property and
// wrong type. A forced failure therefore shows even on a property the device doesn't have.
AudioStatus SimulatedAudioHardware::writeStatus(AudioObjectID object, const AudioPropertyAddress& address, const Value& value) const
{
    if (!exists(object))
        return audioStatus::badObject;
    const Key key = keyOf(object, address);
    if (const auto failure = writeFailures_.find(key); failure != writeFailures_.end())
        return failure->second;
    const auto found = values_.find(key);
    if (found == values_.end())
        return audioStatus::unknownProperty;
    if (!isWritable(object, address))
        return audioStatus::illegalOperation;
    if (found->second.index() != value.index())
        return audioStatus::badPropertySize;
    // The program can only select a listed device or the system object itself, whereas the test's
    // setDefaultOutputDevice() accepts any ID.
    if (address == defaultOutputAddress && !exists(std::get<quint32>(value)))
        return audioStatus::badObject;
    return audioStatus::noError;
}

AudioStatus SimulatedAudioHardware::write(AudioObjectID object, const AudioPropertyAddress& address, const Value& value)
{
    const AudioStatus status = writeStatus(object, address, value);
    // Recorded before store() runs. Writing the value already held still answers noError and is
    // recorded, but fires no listeners.
    writes.append({object, address, value, status});
    if (status == audioStatus::noError)
        store(object, address, value);
    return status;
}

AudioStatus SimulatedAudioHardware::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32 value)
{
    return write(object, address, value);
}

AudioStatus SimulatedAudioHardware::writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float value)
{
    return write(object, address, value);
}

AudioStatus SimulatedAudioHardware::addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address,
                                                        AudioDeliveryQueue queue, const AudioListener& listener)
{
    if (!exists(object))
        return audioStatus::badObject;
    // Duplicates are kept, and each one gets its own delivery. The property itself needn't exist
    // yet.
    registrations_->append({object, address, queue, listener});
    return audioStatus::noError;
}

AudioStatus SimulatedAudioHardware::removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address,
                                                           AudioDeliveryQueue queue, const AudioListener& listener)
{
    const Registration wanted{object, address, queue, listener};
    // Existence of the object isn't checked, so listeners of a device that has gone can still be
    // removed. Only the first match goes, so a listener added twice must be removed twice.
    const auto found = std::find_if(registrations_->begin(), registrations_->end(), [&](const Registration& r) { return sameRegistration(r, wanted); });
    if (found == registrations_->end())
        return audioStatus::illegalOperation;
    registrations_->erase(found);
    return audioStatus::noError;
}

} // namespace quorvel::test
