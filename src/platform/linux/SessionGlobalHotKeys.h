#pragma once

#include "platform/GlobalHotKeys.h"

#include <map>
#include <memory>
#include <vector>

namespace quorvel::platform::linux_backend {

// Picks, per session, who lends out the system-wide hot keys. On an X server the key grab sees every
// key and is used alone. In a Wayland session the compositor owns the keyboard: the desktop portal is
// asked first; where it has no shortcuts to give (no portal, or a desktop whose portal lacks the
// interface) the grab is the fallback, which through XWayland sees only the keys typed into X11
// windows (said once in the log), and without an X display fails as unavailable.
class SessionGlobalHotKeys final : public GlobalHotKeys {
public:
    struct Session {
        bool xDisplay = false; // the program is an X11 client
        bool wayland = false;  // a Wayland compositor runs the session (XWayland when both)
        bool operator==(const Session&) const = default;
    };
    enum class Route { grab, portalThenGrab };

    static Route route(Session session);

    // `portal` may be null (none asked); `grab` is always there, displayless when the program has no X.
    SessionGlobalHotKeys(Session session, std::unique_ptr<GlobalHotKeys> portal, std::unique_ptr<GlobalHotKeys> grab);

    HandlerInstallation installPressedHandler(PressedHandler handler) override;
    Registration registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier) override;
    Status unregisterHotKey(HotKeyRef hotKey) override;
    void installSettledHandler(SettledHandler handler) override;

private:
    struct Entry {
        GlobalHotKeys* backend;
        HotKeyRef inner;
        int keyCode;
        unsigned modifiers;
        HotKeyIdentifier identifier;
    };

    Registration registerWith(GlobalHotKeys& backend, HotKeyRef ref, const Entry& wanted);
    void innerSettled(GlobalHotKeys* backend, HotKeyRef inner, Status status);
    void fallBackToGrab(HotKeyRef ref);
    void noteGrabLimits();
    void settle(HotKeyRef ref, Status status);
    void deliver(HotKeyIdentifier identifier);

    Session session_;
    std::unique_ptr<GlobalHotKeys> portal_;
    std::unique_ptr<GlobalHotKeys> grab_;
    bool portalFailed_ = false;
    bool limitsNoted_ = false;
    std::map<HotKeyRef, Entry> entries_;
    std::vector<PressedHandler> pressedHandlers_;
    std::vector<SettledHandler> settledHandlers_;
    HotKeyRef nextRef_ = 1;
    HandlerRef nextHandlerRef_ = 1;
};

} // namespace quorvel::platform::linux_backend
