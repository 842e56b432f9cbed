#pragma once

#include "platform/PowerAssertions.h"

namespace quorvel::platform::linux_backend {

// Nothing here can keep the display awake: every assertion is refused as unsupported, so keep-awake
// stays off and says why in the log. Stands in until the screen saver is inhibited over the bus.
class UnsupportedPowerAssertions final : public PowerAssertions {
public:
    PowerAssertionCreation createAssertionWithName(PowerAssertionType, PowerAssertionLevel, const QString&) override
    {
        return {powerStatus::unsupported, 0};
    }
    PowerStatus releaseAssertion(PowerAssertionID) override { return powerStatus::badArgument; }
};

} // namespace quorvel::platform::linux_backend
