#pragma once

#include "platform/SystemTrayPresence.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

struct xcb_connection_t;

namespace quorvel::platform::linux_backend {

// A tray is there while some client owns the _NET_SYSTEM_TRAY_S<screen> selection; the owner is
// asked once and then followed through XFixes selection-owner notifications. Without an X11
// connection or XFixes there is no tray.
class X11SystemTrayPresence final : public SystemTrayPresence, public QAbstractNativeEventFilter {
public:
    X11SystemTrayPresence();
    ~X11SystemTrayPresence() override;

    bool isAvailable() const override { return available_; }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool watchSelection();

    xcb_connection_t* connection_ = nullptr;
    uint32_t trayAtom_ = 0;
    uint8_t xfixesEventBase_ = 0;
    bool watching_ = false;
    bool available_ = false;
};

} // namespace quorvel::platform::linux_backend
