#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::platform::linux_backend {

// Passive key grabs on one root window, each combination taken in every lock state (none, Caps Lock,
// Num Lock, both) so it works whatever the lock lights show. Shared by the hot key and the media keys.
class X11KeyGrabber {
public:
    // What grab() answers without a display.
    static constexpr int noDisplay = -1;

    struct Combination {
        xcb_keycode_t keycode = 0;
        std::uint16_t modifiers = 0;
        bool operator==(const Combination&) const = default;
    };

    static xcb_window_t firstRootWindow(xcb_connection_t* connection);

    // `connection` may be null: nothing can be grabbed then.
    X11KeyGrabber(xcb_connection_t* connection, xcb_window_t rootWindow);

    bool hasDisplay() const;
    xcb_window_t rootWindow() const { return rootWindow_; }

    // The first key producing `keysym` in the current keyboard mapping, or 0 when no key does.
    xcb_keycode_t keycode(std::uint32_t keysym) const;
    // The lock bits to ignore when matching a press: Caps Lock and the modifier Num Lock sets.
    std::uint16_t lockMask() const;

    // Grabs every combination in every variant of `lockMask`, all or nothing: 0 when all were granted,
    // else the first X error code (10, BadAccess, when another client holds one) or noDisplay, and
    // nothing is kept.
    int grab(std::span<const Combination> combinations, std::uint16_t lockMask);
    void ungrab(std::span<const Combination> combinations, std::uint16_t lockMask);

private:
    void awaitServer();

    xcb_connection_t* connection_;
    xcb_window_t rootWindow_;
};

// Every combination of the bits in `lockMask`, including none.
std::vector<std::uint16_t> lockVariants(std::uint16_t lockMask);

} // namespace quorvel::platform::linux_backend
