#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace quorvel::platform::linux_backend {

// Whether some client owns an X selection (a compositor's _NET_WM_CM_S0, a tray's
// _NET_SYSTEM_TRAY_S0): asked once, then followed through XFixes selection-owner notifications, so
// nobody has to ask the server again. Without XFixes the first answer is all there is.
class X11SelectionOwnerWatch final : public QAbstractNativeEventFilter {
public:
    X11SelectionOwnerWatch(xcb_connection_t* connection, const char* selection, std::function<void(bool)> onChange);
    ~X11SelectionOwnerWatch() override;

    bool isOwned() const { return owned_; }
    bool isFollowed() const { return following_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool follow();

    xcb_connection_t* connection_;
    std::function<void(bool)> onChange_;
    uint32_t selection_ = 0;
    uint8_t xfixesEventBase_ = 0;
    bool following_ = false;
    bool owned_ = false;
};

} // namespace quorvel::platform::linux_backend
