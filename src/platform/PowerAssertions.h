#pragma once

#include <QString>

namespace quorvel::platform {

using PowerAssertionID = quint32; // 0 is no assertion
// 0 on success, else an error code that the caller logs in decimal.
using PowerStatus = qint32;

namespace powerStatus {
constexpr PowerStatus success = 0;
constexpr PowerStatus badArgument = PowerStatus(0xE00002C2u); // no such assertion
constexpr PowerStatus unsupported = PowerStatus(0xE00002C7u); // nothing here can hold the assertion
constexpr PowerStatus notPermitted = PowerStatus(0xE00002E2u); // refused
} // namespace powerStatus

enum class PowerAssertionType { preventUserIdleDisplaySleep };
enum class PowerAssertionLevel : quint32 { off = 0, on = 255 };

struct PowerAssertionCreation {
    PowerStatus status = powerStatus::success;
    PowerAssertionID assertion = 0; // meaningful only on success

    bool operator==(const PowerAssertionCreation&) const = default;
};

// Assertions that keep the machine from an idle behaviour (the display going to sleep) while held.
// Called on the main thread on the user's request; a backend over the session bus (the screen saver's
// Inhibit) may wait for the reply, bounded by a short time-out, so that a refusal comes back as a
// status rather than an assertion that silently does nothing.
class PowerAssertions {
public:
    virtual ~PowerAssertions() = default;

    // `name` is shown to the user as the reason.
    virtual PowerAssertionCreation createAssertionWithName(PowerAssertionType type, PowerAssertionLevel level,
                                                           const QString& name) = 0;
    virtual PowerStatus releaseAssertion(PowerAssertionID assertion) = 0;
};

} // namespace quorvel::platform
