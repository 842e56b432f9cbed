/*
 * Gives the wiring tests one simulated platform per process and a known starting state for the
 * shared preferences.
 */
#include "WiringFixture.h"

#include "preferences/AppSettings.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedKeyEventTap.h"

namespace quorvel::test {

SimulatedPlatform& wiringPlatform()
{
    // Installed on the first call; later calls return the same object.
    static SimulatedPlatform platform = SimulatedPlatform::install();
    return platform;
}

void resetSharedPreferences()
{
    // Installs the platform before the settings are first touched here.
    wiringPlatform();
    AppSettings& settings = AppSettings::shared();
    settings.setHasSeenWelcome(true);
    settings.setShowCalendar(true);
    settings.setShowWeather(true);
    settings.setShowBattery(true);
    settings.setShowClipboard(true);
    settings.setShowDeviceEvents(true);
    settings.setShowHUD(true);
    settings.setShowMedia(true);
    settings.setHotKeyEnabled(true);
    settings.setHotKeyCombo(HotKeyCombo::controlOptionN);
    // The simulated trust and key taps outlive a test, so changes to them are undone too.
    wiringPlatform().trust->trusted = true;
    wiringPlatform().taps->refuseTaps = false;
}

} // namespace quorvel::test
