#pragma once

#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedApplicationShell.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedWorkspace.h"

namespace quorvel::test {

// The simulated platform under the settings tests, installed once per executable: the shared models
// (preferences, accessibility, hot keys, permissions) keep the services they first found.
inline const SimulatedPlatform& settingsPlatform()
{
    static const SimulatedPlatform all = SimulatedPlatform::install();
    return all;
}

} // namespace quorvel::test
