/*
 * Answers audio property requests as a machine without sound devices would. Each method first asks
 * systemStatus whether the object and the selector exist and passes an error on unchanged. The
 * read and write methods then make a second check: whether the property can be used with the type
 * the caller asked for. The class adds no state of its own, so its answers don't depend on the
 * order of calls.
 */
#include "platform/linux/EmptyAudioHardware.h"

namespace quorvel::platform::linux_backend {

namespace {
// The system object's two list-like properties exist and are empty; nothing else does.
AudioStatus systemStatus(AudioObjectID object, const AudioPropertyAddress& address)
{
    // The object is checked before the selector, so an unknown object gives badObject even when
    // its selector is unknown too.
    if (object != audioSystemObject)
        return audioStatus::badObject;
    const bool known = address.selector == AudioSelector::devices || address.selector == AudioSelector::defaultOutputDevice;
    return known ? audioStatus::noError : audioStatus::unknownProperty;
}
} // namespace

AudioReading<quint32> EmptyAudioHardware::propertyDataSize(AudioObjectID object, const AudioPropertyAddress& address) const
{
    const AudioStatus status = systemStatus(object, address);
    const bool isDeviceId = address.selector == AudioSelector::defaultOutputDevice;
    // The default device is one four-byte id, so it has a size although its value is unknown. The
    // device list has size 0 with noError; only the status tells that apart from a property that
    // doesn't exist.
    return {status, status == audioStatus::noError && isDeviceId ? 4u : 0u};
}

AudioReading<quint32> EmptyAudioHardware::readUInt32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    AudioStatus status = systemStatus(object, address);
    // The device list exists but isn't a single number, so this is a size mismatch, not an unknown
    // property.
    if (status == audioStatus::noError && address.selector != AudioSelector::defaultOutputDevice)
        status = audioStatus::badPropertySize;
    // The value is the same on success and failure. With noError it means there is no default
    // device.
    return {status, audioObjectUnknown};
}

AudioReading<float> EmptyAudioHardware::readFloat32(AudioObjectID object, const AudioPropertyAddress& address) const
{
    const AudioStatus status = systemStatus(object, address);
    // Neither of the two known properties holds a float, so a read that gets past systemStatus
    // still ends in badPropertySize.
    return {status == audioStatus::noError ? audioStatus::badPropertySize : status, 0};
}

AudioReading<QList<AudioObjectID>> EmptyAudioHardware::readObjectList(AudioObjectID object, const AudioPropertyAddress& address) const
{
    AudioStatus status = systemStatus(object, address);
    // The reverse of readUInt32: here the single device id is the mismatch, and the list succeeds
    // with no entries.
    if (status == audioStatus::noError && address.selector != AudioSelector::devices)
        status = audioStatus::badPropertySize;
    return {status, {}};
}

AudioReading<std::optional<QString>> EmptyAudioHardware::readText(AudioObjectID object, const AudioPropertyAddress& address) const
{
    const AudioStatus status = systemStatus(object, address);
    return {status == audioStatus::noError ? audioStatus::badPropertySize : status, std::nullopt};
}

AudioStatus EmptyAudioHardware::writeUInt32(AudioObjectID object, const AudioPropertyAddress& address, quint32)
{
    const AudioStatus status = systemStatus(object, address);
    // Unknown objects and selectors are turned away first, so the choice below is only between the
    // two known properties.
    if (status != audioStatus::noError)
        return status;
    // The only writable property here names a device, and there is none to name.
    return address.selector == AudioSelector::defaultOutputDevice ? audioStatus::badObject : audioStatus::illegalOperation;
}

AudioStatus EmptyAudioHardware::writeFloat32(AudioObjectID object, const AudioPropertyAddress& address, float)
{
    const AudioStatus status = systemStatus(object, address);
    return status == audioStatus::noError ? audioStatus::badPropertySize : status;
}

AudioStatus EmptyAudioHardware::addPropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue,
                                                    const AudioListener&)
{
    return systemStatus(object, address);
}

AudioStatus EmptyAudioHardware::removePropertyListener(AudioObjectID object, const AudioPropertyAddress& address, AudioDeliveryQueue,
                                                       const AudioListener&)
{
    // There is no list to check the listener against, so removing one that was never added
    // succeeds as well.
    return systemStatus(object, address);
}

} // namespace quorvel::platform::linux_backend
