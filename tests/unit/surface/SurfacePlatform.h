#pragma once

#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedWindowShaper.h"
#include "support/SimulatedWorkspace.h"

namespace quorvel::test {

// Every platform service the notch surface reaches, simulated.
struct SurfacePlatform {
    SimulatedAccessibilityOptions* a11y = nullptr;
    SimulatedHaptics* haptics = nullptr;
    SimulatedPowerSources* power = nullptr;
    SimulatedScreens* screens = nullptr;
    SimulatedWindowShaper* shaper = nullptr;
    SimulatedWorkspace* workspace = nullptr;

    // Installed once per test executable: process-wide models (the accessibility preferences, the
    // settings) hold on to the services they first found.
    static SurfacePlatform install()
    {
        static const SurfacePlatform installed = make();
        return installed;
    }

private:
    static SurfacePlatform make()
    {
        // The view model owns every service, so every platform service needs its simulated backend.
        const SimulatedPlatform all = SimulatedPlatform::install();
        return {all.accessibilityOptions, all.haptics, all.power, all.screens, all.shaper, all.workspace};
    }
};

} // namespace quorvel::test
