#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/linux/X11KeyGrabber.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvel::platform::linux_backend {

// Hot keys as passive key grabs on the X root window. Each combination is grabbed once per lock state
// (none, Caps Lock, Num Lock, both) so it fires whatever the lock lights show; a grab another client
// holds is refused by the server, and that X error code becomes the registration's status.
class X11GlobalHotKeys final : public GlobalHotKeys, public QAbstractNativeEventFilter {
public:
    // Without an X display (offscreen, a Wayland-only session) nothing can be grabbed.
    static constexpr Status noDisplay = unavailable;
    // The key or a modifier has no X equivalent on this keyboard.
    static constexpr Status unsupportedCombination = -2;
    // This backend already holds the combination.
    static constexpr Status alreadyRegistered = -3;
    static constexpr Status unknownHotKey = -4;

    // On the application's X11 connection, reading its events through a native event filter; a backend
    // without a display when the application has no X11 connection.
    static std::unique_ptr<X11GlobalHotKeys> onApplicationConnection();

    // Grabs on `rootWindow` of `connection` (which may be null: no display). Events are read by
    // whoever owns the connection and handed to `handleEvent`.
    X11GlobalHotKeys(xcb_connection_t* connection, std::uint32_t rootWindow);
    ~X11GlobalHotKeys() override;

    HandlerInstallation installPressedHandler(PressedHandler handler) override;
    Registration registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier) override;
    Status unregisterHotKey(HotKeyRef hotKey) override;

    // Hands a press of a registered combination to the handlers; true when the event was one.
    bool handleEvent(const xcb_generic_event_t* event);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        HotKeyRef ref;
        HotKeyIdentifier identifier;
        std::uint8_t keycode;
        std::uint16_t modifiers;
        std::uint16_t lockMask; // the lock bits ignored when matching a press
    };

    void filterApplicationEvents();
    void ungrab(const Grab& grab);
    bool holds(std::uint8_t keycode, std::uint16_t modifiers) const;

    X11KeyGrabber grabber_;
    bool filtering_ = false;
    std::vector<PressedHandler> handlers_;
    std::vector<Grab> grabs_;
    HotKeyRef nextRef_ = 1;
    HandlerRef nextHandlerRef_ = 1;
};

} // namespace quorvel::platform::linux_backend
