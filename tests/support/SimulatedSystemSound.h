#pragma once

#include "platform/SystemSound.h"

namespace quorvel::test {

// Counts the beeps.
class SimulatedSystemSound final : public platform::SystemSound {
public:
    void beep() override { beeps += 1; }
    int beeps = 0;
};

} // namespace quorvel::test
