#pragma once

#include "platform/KeyEventTap.h"
#include "platform/linux/X11KeyGrabber.h"

#include <QAbstractNativeEventFilter>

#include <memory>
#include <vector>

namespace quorvel::platform::linux_backend {

// The media keys as passive grabs on the X root window: volume up and down and mute, and brightness up
// and down where the machine has a backlight, each plain, with Shift, with Alt and with both, in every
// lock state. A grabbed key reaches no other client, so the tap swallows whatever it takes; a press or
// release becomes the system-defined event of that key. Grabs held by another client (a desktop that
// handles these keys itself) make the tap impossible, and the desktop keeps its own display.
class X11MediaKeyTap final : public KeyEventTap, public QAbstractNativeEventFilter {
public:
    enum class Keys { sound, soundAndBrightness };

    // On the application's X11 connection, reading its events through a native event filter; no tap
    // can be made when the application has no X11 connection.
    static std::unique_ptr<X11MediaKeyTap> onApplicationConnection(Keys keys);

    // Grabs on `rootWindow` of `connection` (which may be null: no display). Events are read by whoever
    // owns the connection and handed to `handleEvent`.
    X11MediaKeyTap(xcb_connection_t* connection, xcb_window_t rootWindow, Keys keys);
    ~X11MediaKeyTap() override;
    X11MediaKeyTap(const X11MediaKeyTap&) = delete;
    X11MediaKeyTap& operator=(const X11MediaKeyTap&) = delete;

    // One tap at a time, for system-defined events only; null when the keys cannot all be grabbed.
    std::unique_ptr<EventTap> createSessionEventTap(quint64 eventMask, TapCallback callback) override;

    // Whether a tap holds the keys or could take them now (a trial grab, handed straight back).
    bool canHoldKeys();
    bool hasDisplay() const { return grabber_.hasDisplay(); }

    // Hands a press or release of a grabbed key to the tap; true when the event was one.
    bool handleEvent(const xcb_generic_event_t* event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    class Tap;
    struct Key {
        xcb_keycode_t keycode;
        int mediaKeyCode; // the auxiliary control button code of the system-defined event
    };

    bool grabKeys();
    void releaseKeys();
    std::vector<X11KeyGrabber::Combination> combinations() const;
    const Key* keyFor(xcb_keycode_t keycode) const;

    X11KeyGrabber grabber_;
    Keys wanted_;
    bool filtering_ = false;
    // Filled when the keys are grabbed, from the keyboard mapping of that moment.
    std::vector<Key> keys_;
    std::uint16_t lockMask_ = 0;
    Tap* tap_ = nullptr;
};

} // namespace quorvel::platform::linux_backend
