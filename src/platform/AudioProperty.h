#pragma once

#include "platform/GlobalHotKeys.h" // fourCharCode, shared by every four-character code of the platform

#include <QtGlobal>

namespace quorvel::platform {

// An audio object: the system object, a device or a stream. 0 is no object.
using AudioObjectID = quint32;
// The result of an audio call: 0 on success, else a four-character error code.
using AudioStatus = qint32;

constexpr AudioObjectID audioObjectUnknown = 0;
constexpr AudioObjectID audioSystemObject = 1;

enum class AudioSelector : quint32 {
    defaultOutputDevice = fourCharCode("dOut"), // system object: the default output device, 32-bit id
    devices = fourCharCode("dev#"),             // system object: every device, a list of ids
    virtualMainVolume = fourCharCode("vmvc"),   // device: the main output volume, 32-bit float 0...1
    mute = fourCharCode("mute"),                // device: 32-bit unsigned, 1 = muted
    streams = fourCharCode("stm#"),             // device: its streams in the scope, a list of ids
    name = fourCharCode("lnam"),                // object: its name, a text reference
};

enum class AudioScope : quint32 {
    global = fourCharCode("glob"),
    output = fourCharCode("outp"),
};

constexpr quint32 audioElementMain = 0;

// Which property of an object a read, write or listener is about.
struct AudioPropertyAddress {
    AudioSelector selector = AudioSelector::name;
    AudioScope scope = AudioScope::global;
    quint32 element = audioElementMain;

    bool operator==(const AudioPropertyAddress&) const = default;
};

namespace audioStatus {
constexpr AudioStatus noError = 0;
constexpr AudioStatus unknownProperty = AudioStatus(fourCharCode("who?"));  // the object has no such property
constexpr AudioStatus badPropertySize = AudioStatus(fourCharCode("!siz"));  // the value is of another type
constexpr AudioStatus illegalOperation = AudioStatus(fourCharCode("nope")); // read-only, or no such listener
constexpr AudioStatus badObject = AudioStatus(fourCharCode("!obj"));        // no such object (device gone)
} // namespace audioStatus

} // namespace quorvel::platform
