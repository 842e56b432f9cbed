/*
 * Drives the system readout with simulated devices and a virtual clock, once with accessibility
 * trust that arrives late and once with trust that never can. follow() either waits and polls for
 * trust, after which a key tap feeds it, or does without the tap and still reacts to volume
 * changes. In both cases the result appears as the current activity in LiveActivityCenter, and
 * turning showHUD off takes it away. The services must be installed before the readout is built,
 * which is why init() does it.
 */
#include "foundation/UserDefaults.h"
#include "notch/LiveActivityCenter.h"
#include "notch/SystemReadout.h"
#include "platform/AudioHardware.h"
#include "platform/DefaultsStorage.h"
#include "platform/DisplayBrightness.h"
#include "platform/KeyEventTap.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "preferences/AppSettings.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedDisplayBrightness.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedKeyEventTap.h"
#include "support/SimulatedLoginItem.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

// The readout on its own: a store, an arbiter and the five devices it reaches, no view model and no
// other service.
class SystemReadoutAloneTest : public QObject {
    Q_OBJECT
    test::SimulatedKeyEventTap* taps = nullptr;
    // Kept so that a test can change the volume at the device itself, without a key press.
    test::SimulatedAudioHardware* audio = nullptr;

private Q_SLOTS:
    void init()
    {
        platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        platform::install<platform::LoginItemService>(std::make_unique<test::SimulatedLoginItem>());
        audio = platform::install<platform::AudioHardware>(std::make_unique<test::SimulatedAudioHardware>());
        platform::install<platform::DisplayBrightness>(std::make_unique<test::SimulatedDisplayBrightness>());
        taps = platform::install<platform::KeyEventTap>(std::make_unique<test::SimulatedKeyEventTap>());
        // The list comes first so that 40 already names a device when it is made the default
        // output. Its volume starts at 0.5.
        audio->setDevices({{40, QStringLiteral("Speakers"), 1, 0.5f, false}});
        audio->setDefaultOutputDevice(40);
    }

    void trustArrivingDuringTheWaitStartsTheReadoutAndAKeyShowsIt()
    {
        test::VirtualScheduler clock;
        UserDefaults defaults;
        AppSettings settings(defaults);
        LiveActivityCenter activities;
        test::SimulatedAccessibilityTrust trust;
        test::SimulatedHaptics haptics;
        trust.trusted = false;
        // Declared last, so it is destroyed first, while the settings, activities, trust and
        // haptics it was given still exist.
        SystemReadout readout(activities, settings, trust, haptics);
        readout.follow();
        QVERIFY(readout.isWaitingForTrust());
        QCOMPARE(taps->installedTapCount(), 0);

        trust.trusted = true;
        // Granting trust does not notify the readout; it finds out at its next poll, so one full
        // interval has to pass.
        clock.advance(SystemReadout::trustPollInterval);
        QVERIFY(!readout.isWaitingForTrust());
        QCOMPARE(taps->installedTapCount(), 1);

        taps->feed(test::SimulatedKeyEventTap::mediaKey(0, true)); // volume up
        // Comes before the dereference below: a failed QVERIFY leaves the test function, so a
        // missing activity is reported and not followed.
        QVERIFY(activities.current());
        QCOMPARE(activities.current()->kind, QStringLiteral("system.hud"));
        QCOMPARE(haptics.performed.size(), 1);

        // The clock is not advanced after this, so both the activity and the tap have to go within
        // the setter call.
        settings.setShowHUD(false);
        QVERIFY(!activities.current());
        QCOMPARE(taps->installedTapCount(), 0);
    }

    void trustThatCanNeverComeIsNotWaitedForAndChangesStillShow()
    {
        test::VirtualScheduler clock;
        UserDefaults defaults;
        AppSettings settings(defaults);
        LiveActivityCenter activities;
        test::SimulatedAccessibilityTrust trust;
        test::SimulatedHaptics haptics;
        trust.trusted = false;
        // Separates "not yet" from "never": with this off, the readout must not go on polling.
        trust.grantable = false;
        SystemReadout readout(activities, settings, trust, haptics);
        readout.follow();

        clock.advance(5 * SystemReadout::trustPollInterval);
        QVERIFY(!readout.isWaitingForTrust());
        QCOMPARE(taps->installedTapCount(), 0);
        // Differs from the initial 0.5, so it counts as a change. 0.75 is exact in both float and
        // double, which allows the exact comparison below.
        audio->setVolume(40, 0.75f);
        clock.runUntilIdle();
        QVERIFY(activities.current());
        QCOMPARE(activities.current()->trailing.levelValue(), std::optional<double>(0.75));

        settings.setShowHUD(false);
        QVERIFY(!activities.current());
        // No tap was installed in this case, so the volume watcher is what has to be seen
        // stopping.
        QVERIFY(!readout.volume().isRunning());
    }
};

QUORVEL_TEST(SystemReadoutAloneTest)
#include "tst_SystemReadoutAlone.moc"
