#pragma once

#include "platform/AccessibilityTrust.h"

namespace quorvel::platform::linux_backend {

// An X11 client may grab keys without anyone's leave, so the process always counts as trusted and
// there is nothing to prompt for.
class X11AccessibilityTrust final : public AccessibilityTrust {
public:
    bool isProcessTrusted() const override { return true; }
    bool isProcessTrustedWithPrompt() override { return true; }
};

} // namespace quorvel::platform::linux_backend
