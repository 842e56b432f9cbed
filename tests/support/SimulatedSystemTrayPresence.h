#pragma once

#include "platform/SystemTrayPresence.h"

namespace quorvel::test {

// A tray that the test starts and stops; counts how often it is asked.
class SimulatedSystemTrayPresence final : public platform::SystemTrayPresence {
public:
    bool isAvailable() const override
    {
        ++asked;
        return available;
    }

    void setAvailable(bool on)
    {
        available = on;
        Q_EMIT availabilityChanged(on);
    }

    bool available = false;
    mutable int asked = 0;
};

} // namespace quorvel::test
