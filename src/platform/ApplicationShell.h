#pragma once

namespace quorvel::platform {

enum class ActivationPolicy {
    regular,   // a normal application with an entry in the task bar or dock
    accessory, // no such entry and no main window; the program lives in the tray and its panel
};

// The program as one application among others on the desktop.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;

    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    virtual ActivationPolicy activationPolicy() const = 0;
    // Brings the program to the front, even while another application is active.
    virtual void activate() = 0;
    // Asks the program to end through its normal termination path (the main loop returns and the
    // shutdown handlers run), not at once.
    virtual void requestTermination() = 0;
};

} // namespace quorvel::platform
