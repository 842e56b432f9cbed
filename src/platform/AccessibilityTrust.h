#pragma once

namespace quorvel::platform {

// Whether the user lets this process watch and filter input (needed for an event tap).
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;

    virtual bool isProcessTrusted() const = 0;
    // The same answer; when trust is missing, the system also asks the user to grant it (the answer
    // does not wait for the user: a later check sees the grant).
    virtual bool isProcessTrustedWithPrompt() = 0;
};

} // namespace quorvel::platform
