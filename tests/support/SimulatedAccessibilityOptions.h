#pragma once

#include "platform/AccessibilityDisplayOptions.h"

namespace quorvel::test {

// Accessibility display options the test sets; every `set` notifies, as the desktop does.
class SimulatedAccessibilityOptions final : public platform::AccessibilityDisplayOptions {
public:
    bool reduceMotion() const override { return motion; }
    bool reduceTransparency() const override { return transparency; }

    void set(bool reduceMotion, bool reduceTransparency)
    {
        motion = reduceMotion;
        transparency = reduceTransparency;
        Q_EMIT changed();
    }

    bool motion = false;
    bool transparency = false;
};

} // namespace quorvel::test
