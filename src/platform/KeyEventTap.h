#pragma once

#include <QtGlobal>
#include <qnamespace.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::platform {

enum class TapEventType : quint32 {
    systemDefined = 14,                  // media and other special keys
    tapDisabledByTimeout = 0xFFFFFFFEu,  // the system switched the tap off: its callback was too slow
    tapDisabledByUserInput = 0xFFFFFFFFu // the system switched the tap off on user input
};

// The mask bit that selects events of `type`; none for the two notifications, which every tap gets.
constexpr quint64 eventMaskBit(TapEventType type)
{
    return quint32(type) < 64 ? quint64(1) << quint32(type) : 0;
}

// The fields of a system-defined event. For the auxiliary control buttons (subtype 8), `data1` holds
// the key code in bits 16 to 31 and the key state in bits 8 to 15 (10 down, 11 up). Option is
// Qt::AltModifier in `modifierFlags`.
struct SystemDefinedEvent {
    qint16 subtype = 0;
    qint64 data1 = 0;
    Qt::KeyboardModifiers modifierFlags;

    bool operator==(const SystemDefinedEvent&) const = default;
};

// One event as a tap sees it; `systemDefined` is absent when the event cannot be read as one (always
// for the two tap-disabled notifications).
struct TapEvent {
    TapEventType type = TapEventType::systemDefined;
    std::optional<SystemDefinedEvent> systemDefined;

    bool operator==(const TapEvent&) const = default;
};

enum class TapVerdict { pass, swallow };

using TapCallback = std::function<TapVerdict(const TapEvent& event)>;

// An installed tap. Destroying it removes the tap.
class EventTap {
public:
    virtual ~EventTap() = default;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

// Session event taps: active filters placed at the head of the login session's taps, which see the
// selected events before any other program and may swallow them.
//
// The callback runs on the main thread for each event while the tap exists and is enabled. When the
// system disables the tap it first calls the callback with a tap-disabled notification, so the owner
// can enable it again. An X11 backend grabs the volume, mute and brightness keys on the root window
// and turns each press and release into the system-defined event of that key; what a grab took cannot
// be handed on, so such a backend offers only keys that its owner swallows.
class KeyEventTap {
public:
    virtual ~KeyEventTap() = default;

    // A tap for the event types in `eventMask` (see eventMaskBit), created enabled; null when no tap
    // can be made.
    virtual std::unique_ptr<EventTap> createSessionEventTap(quint64 eventMask, TapCallback callback) = 0;
};

} // namespace quorvel::platform
