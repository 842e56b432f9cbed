#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/linux/X11MediaKeyTap.h"

namespace quorvel::platform::linux_backend {

// An X11 client needs nobody's leave to grab keys, so what trust stands for here is whether the media
// keys can be taken: they cannot while another client (the desktop's own volume handling) holds them.
// There is nothing to prompt for.
class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    explicit X11AccessibilityTrust(X11MediaKeyTap& keys)
        : keys_(keys)
    {
    }

    bool isProcessTrusted() const override { return keys_.canHoldKeys(); }
    bool isProcessTrustedWithPrompt() override { return keys_.canHoldKeys(); }

private:
    X11MediaKeyTap& keys_;
};

} // namespace quorvel::platform::linux_backend
