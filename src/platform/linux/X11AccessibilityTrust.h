#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/linux/X11MediaKeyTap.h"

namespace quorvel::platform::linux_backend {

// An X11 client needs nobody's leave to grab keys, so what trust stands for here is whether the media
// keys can be taken: they cannot while another client (the desktop's own volume handling) holds them.
// There is nothing to prompt for. In a Wayland session the compositor owns the keys (a grab through
// XWayland would only see keys typed into X11 windows, while the desktop shows its own display for
// the rest), and without an X display there is nothing to grab: trust never comes there.
class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    X11AccessibilityTrust(X11MediaKeyTap& keys, bool compositorOwnsKeys)
        : keys_(keys)
        , compositorOwnsKeys_(compositorOwnsKeys)
    {
    }

    bool isProcessTrusted() const override { return canBeGranted() && keys_.canHoldKeys(); }
    bool isProcessTrustedWithPrompt() override { return isProcessTrusted(); }
    bool canBeGranted() const override { return !compositorOwnsKeys_ && keys_.hasDisplay(); }

private:
    X11MediaKeyTap& keys_;
    bool compositorOwnsKeys_;
};

} // namespace quorvel::platform::linux_backend
