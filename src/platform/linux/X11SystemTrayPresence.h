#pragma once

#include "platform/SystemTrayPresence.h"

#include "platform/linux/X11SelectionOwnerWatch.h"

#include <memory>

namespace quorvel::platform::linux_backend {

// A tray is there while some client owns the _NET_SYSTEM_TRAY_S<screen> selection; the owner is
// asked once and then followed through XFixes selection-owner notifications. Without an X11
// connection or XFixes there is no tray.
class X11SystemTrayPresence final : public SystemTrayPresence {
public:
    X11SystemTrayPresence();
    ~X11SystemTrayPresence() override;

    bool isAvailable() const override { return watch_ && watch_->isFollowed() && watch_->isOwned(); }

private:
    std::unique_ptr<X11SelectionOwnerWatch> watch_;
};

} // namespace quorvel::platform::linux_backend
