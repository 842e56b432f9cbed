#pragma once

#include <QString>

#include <functional>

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
// Called on the main thread on the user's request. Creating one is asynchronous, since a backend over
// the session bus (the screen saver's Inhibit) must not hold the main thread while the service
// answers: the outcome, a refusal included, comes back through `done` on the main thread, at once or
// when the system answers (within a short time-out). `done` is not called once the backend is gone.
class PowerAssertions {
public:
    using CreationHandler = std::function<void(const PowerAssertionCreation&)>;

    virtual ~PowerAssertions() = default;

    // `name` is shown to the user as the reason.
    virtual void createAssertionWithName(PowerAssertionType type, PowerAssertionLevel level, const QString& name,
                                         CreationHandler done) = 0;
    virtual PowerStatus releaseAssertion(PowerAssertionID assertion) = 0;
};

} // namespace quorvel::platform
