/*
 * Creates one simulated backend for each platform service, registers it under its interface and
 * hands the test a struct of concrete pointers. Code under test reaches a backend through the
 * interface, while the test drives and inspects the same object through its pointer. Each call
 * builds a new set of backends.
 */
#include "support/SimulatedPlatform.h"

#include "platform/Platform.h"
#include "support/CapturingLog.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedApplicationShell.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedDisplayBrightness.h"
#include "support/SimulatedFileBookmarks.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedKeyEventTap.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedLoginItem.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPasteboard.h"
#include "support/SimulatedPowerAssertions.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedSystemSound.h"
#include "support/SimulatedThumbnailer.h"
#include "support/SimulatedWindowShaper.h"
#include "support/SimulatedWorkspace.h"

namespace quorvel::test {

namespace {
template <typename Service, typename Backend>
Backend* put()
{
    // Ownership moves into the platform's registry, so the returned pointer is only a view and
    // must not be deleted by the caller.
    return platform::install<Service>(std::make_unique<Backend>());
}
} // namespace

SimulatedPlatform SimulatedPlatform::install()
{
    using namespace platform;
    // The empty braces set every pointer to null, so a member added to the struct without a
    // matching line below is null rather than indeterminate.
    SimulatedPlatform p{};
    p.log = put<SystemLog, CapturingLog>();
    // The field's type has to match the second template argument, so pairing a field with the
    // wrong backend does not compile.
    p.defaults = put<DefaultsStorage, MemoryDefaultsStorage>();
    p.loginItem = put<LoginItemService, SimulatedLoginItem>();
    p.accessibilityOptions = put<AccessibilityDisplayOptions, SimulatedAccessibilityOptions>();
    p.trust = put<AccessibilityTrust, SimulatedAccessibilityTrust>();
    p.shell = put<ApplicationShell, SimulatedApplicationShell>();
    p.screens = put<Screens, SimulatedScreens>();
    p.shaper = put<WindowShaper, SimulatedWindowShaper>();
    p.hotKeys = put<GlobalHotKeys, SimulatedGlobalHotKeys>();
    p.workspace = put<Workspace, SimulatedWorkspace>();
    p.processes = put<ProcessLauncher, SimulatedProcessLauncher>();
    p.network = put<NetworkSession, SimulatedNetworkSession>();
    p.pasteboard = put<Pasteboard, SimulatedPasteboard>();
    p.thumbnails = put<Thumbnailer, SimulatedThumbnailer>();
    p.bookmarks = put<FileBookmarks, SimulatedFileBookmarks>();
    p.haptics = put<Haptics, SimulatedHaptics>();
    p.sound = put<SystemSound, SimulatedSystemSound>();
    p.power = put<PowerSources, SimulatedPowerSources>();
    p.assertions = put<PowerAssertions, SimulatedPowerAssertions>();
    p.audio = put<AudioHardware, SimulatedAudioHardware>();
    p.brightness = put<DisplayBrightness, SimulatedDisplayBrightness>();
    p.taps = put<KeyEventTap, SimulatedKeyEventTap>();
    p.calendar = put<CalendarStore, SimulatedCalendarStore>();
    p.location = put<LocationServices, SimulatedLocationServices>();
    // Only pointers are copied out: copies of the struct share the same backends, and destroying
    // one leaves them installed.
    return p;
}

} // namespace quorvel::test
