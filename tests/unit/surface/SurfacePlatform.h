#pragma once

#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedWindowShaper.h"
#include "support/SimulatedWorkspace.h"

namespace quorvel::test {

// The simulated services the surface tests drive. The whole simulated platform is installed once per
// test executable: process-wide models (the accessibility preferences, the settings) hold on to the
// services they first found.
struct SurfacePlatform {
    SimulatedAccessibilityOptions* a11y = nullptr;
    SimulatedHaptics* haptics = nullptr;
    SimulatedPowerSources* power = nullptr;
    SimulatedScreens* screens = nullptr;
    SimulatedWindowShaper* shaper = nullptr;
    SimulatedWorkspace* workspace = nullptr;

    static SurfacePlatform install()
    {
        static const SimulatedPlatform all = SimulatedPlatform::install();
        return {all.accessibilityOptions, all.haptics, all.power, all.screens, all.shaper, all.workspace};
    }
};

} // namespace quorvel::test
