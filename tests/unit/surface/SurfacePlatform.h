#pragma once

#include "platform/AccessibilityDisplayOptions.h"
#include "platform/DefaultsStorage.h"
#include "platform/GlobalHotKeys.h"
#include "platform/Haptics.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/PowerSources.h"
#include "platform/Screens.h"
#include "platform/WindowShaper.h"
#include "platform/Workspace.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedLoginItem.h"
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
        SurfacePlatform p;
        platform::install<platform::DefaultsStorage>(std::make_unique<MemoryDefaultsStorage>());
        platform::install<platform::LoginItemService>(std::make_unique<SimulatedLoginItem>());
        platform::install<platform::GlobalHotKeys>(std::make_unique<SimulatedGlobalHotKeys>());
        p.a11y = platform::install<platform::AccessibilityDisplayOptions>(std::make_unique<SimulatedAccessibilityOptions>());
        p.haptics = platform::install<platform::Haptics>(std::make_unique<SimulatedHaptics>());
        p.power = platform::install<platform::PowerSources>(std::make_unique<SimulatedPowerSources>());
        p.screens = platform::install<platform::Screens>(std::make_unique<SimulatedScreens>());
        p.shaper = platform::install<platform::WindowShaper>(std::make_unique<SimulatedWindowShaper>());
        p.workspace = platform::install<platform::Workspace>(std::make_unique<SimulatedWorkspace>());
        return p;
    }
};

} // namespace quorvel::test
