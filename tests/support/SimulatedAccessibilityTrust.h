#pragma once

#include "platform/AccessibilityTrust.h"

namespace quorvel::test {

// Trust the test flips; counts the checks that asked for the system's prompt.
class SimulatedAccessibilityTrust final : public platform::AccessibilityTrust {
public:
    bool isProcessTrusted() const override { return trusted; }
    bool isProcessTrustedWithPrompt() override
    {
        ++prompts;
        return trusted;
    }

    bool canBeGranted() const override { return grantable; }

    bool trusted = true;
    bool grantable = true;
    int prompts = 0;
};

} // namespace quorvel::test
