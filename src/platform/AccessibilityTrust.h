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
    // False where no grant can ever come (a session whose compositor keeps the input to itself), so
    // nobody need wait for one.
    virtual bool canBeGranted() const { return true; }
};

} // namespace quorvel::platform
