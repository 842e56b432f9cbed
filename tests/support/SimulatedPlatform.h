#pragma once

namespace quorvel::test {

class CapturingLog;
class MemoryDefaultsStorage;
class SimulatedAccessibilityOptions;
class SimulatedAccessibilityTrust;
class SimulatedApplicationShell;
class SimulatedAudioHardware;
class SimulatedCalendarStore;
class SimulatedDisplayBrightness;
class SimulatedFileBookmarks;
class SimulatedGlobalHotKeys;
class SimulatedHaptics;
class SimulatedKeyEventTap;
class SimulatedLocationServices;
class SimulatedLoginItem;
class SimulatedNetworkSession;
class SimulatedPasteboard;
class SimulatedPowerAssertions;
class SimulatedPowerSources;
class SimulatedProcessLauncher;
class SimulatedScreens;
class SimulatedSystemSound;
class SimulatedThumbnailer;
class SimulatedWindowShaper;
class SimulatedWorkspace;

// Every platform service on its simulated backend, for tests of code that reaches many of them (the
// view model owns every service). Install once per test executable, before the first shared model
// (AppSettings, HotKeyManager, ...) is created; the pointers stay valid for the process.
struct SimulatedPlatform {
    CapturingLog* log;
    MemoryDefaultsStorage* defaults;
    SimulatedLoginItem* loginItem;
    SimulatedAccessibilityOptions* accessibilityOptions;
    SimulatedAccessibilityTrust* trust;
    SimulatedApplicationShell* shell;
    SimulatedScreens* screens;
    SimulatedWindowShaper* shaper;
    SimulatedGlobalHotKeys* hotKeys;
    SimulatedWorkspace* workspace;
    SimulatedProcessLauncher* processes;
    SimulatedNetworkSession* network;
    SimulatedPasteboard* pasteboard;
    SimulatedThumbnailer* thumbnails;
    SimulatedFileBookmarks* bookmarks;
    SimulatedHaptics* haptics;
    SimulatedSystemSound* sound;
    SimulatedPowerSources* power;
    SimulatedPowerAssertions* assertions;
    SimulatedAudioHardware* audio;
    SimulatedDisplayBrightness* brightness;
    SimulatedKeyEventTap* taps;
    SimulatedCalendarStore* calendar;
    SimulatedLocationServices* location;

    static SimulatedPlatform install();
};

} // namespace quorvel::test
