/*
 * Appends each requested pattern and timing to a list in call order, so a test can compare both
 * the count and the sequence of taps.
 */
#pragma once

#include "platform/Haptics.h"

#include <QList>

namespace quorvel::test {

// Records every tap the program asks for.
class SimulatedHaptics final : public platform::Haptics {
public:
    struct Perform {
        platform::HapticPattern pattern;
        platform::HapticTiming timing;
        bool operator==(const Perform&) const = default;
    };

    void perform(platform::HapticPattern pattern, platform::HapticTiming timing) override { performed.append({pattern, timing}); }

    QList<Perform> performed;
};

} // namespace quorvel::test
