/*
 * Checks that the services behind a NotchViewModel start, stop and report according to the shared
 * preferences. A test builds the model, changes a preference or feeds a simulated device, and then
 * looks at the running services, the current activity or the panel state. The preferences are
 * reset before each test, so a test that needs another starting value sets it before building the
 * model. Some effects show at once, others only after the VirtualScheduler has run.
 */
#include "WiringFixture.h"

#include "notch/HotKeyManager.h"
#include "notch/NotchViewModel.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedPasteboard.h"
#include "support/SimulatedPowerSources.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QJsonObject>
#include <QTest>

using namespace quorvel;

namespace {
// Replaces the whole list of power sources with one battery, so a second call reads as the charger
// being plugged in or pulled. The percent is given against a capacity of 100.
void plugCharger(test::SimulatedPowerSources& power, int percent, bool pluggedIn)
{
    power.setSources({{QStringLiteral("BAT0"),
                       test::SimulatedPowerSources::battery(percent, 100, pluggedIn ? QStringLiteral("AC Power")
                                                                                     : QStringLiteral("Battery Power"),
                                                            pluggedIn)}});
}
} // namespace

class ServiceWiringTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetSharedPreferences(); }

    void calendarAndWeatherWaitForTheWelcomeFlow()
    {
        test::VirtualScheduler clock;
        // The reset marks the welcome as seen, so this has to be undone before the model is built.
        AppSettings::shared().setHasSeenWelcome(false);
        NotchViewModel model;
        QVERIFY(!model.calendar().isRunning());
        QVERIFY(!model.weather().isRunning());
        AppSettings::shared().setHasSeenWelcome(true);
        QVERIFY(model.calendar().isRunning());
        QVERIFY(model.weather().isRunning());
        // Each service follows its own preference: the calendar stops and the weather keeps
        // running.
        AppSettings::shared().setShowCalendar(false);
        QVERIFY(!model.calendar().isRunning());
        QVERIFY(model.weather().isRunning());
        AppSettings::shared().setShowCalendar(true);
        QVERIFY(model.calendar().isRunning());
        // Both preferences are still on here, so it is tearDown itself that stops the services.
        model.tearDown();
        QVERIFY(!model.calendar().isRunning());
        QVERIFY(!model.weather().isRunning());
    }

    void chargerPeekFollowsTheBatteryPreference_data()
    {
        QTest::addColumn<bool>("showBattery");
        QTest::addColumn<QString>("shown");
        QTest::newRow("battery module on") << true << "87%";
        QTest::newRow("battery module off") << false << "";
    }

    void chargerPeekFollowsTheBatteryPreference()
    {
        QFETCH(bool, showBattery);
        QFETCH(QString, shown);
        test::VirtualScheduler clock;
        auto& power = *test::wiringPlatform().power;
        // The battery starts unplugged, so that the later change to AC power is a real transition.
        plugCharger(power, 87, false);
        AppSettings::shared().setShowBattery(showBattery);
        NotchViewModel model;
        clock.runUntilIdle();
        QVERIFY(!model.activities().current()); // nothing at launch
        // 874 of 1000 is 87.4 percent, which the peek shows as the whole number 87%.
        power.setSources({{QStringLiteral("BAT0"), test::SimulatedPowerSources::battery(874, 1000, QStringLiteral("AC Power"), true)}});
        clock.runUntilIdle(); // the battery reads its sources on the main queue after the notification
        const auto current = model.activities().current();
        // With the battery module off there is no current activity, which this turns into the
        // empty text expected by that row.
        QCOMPARE(current ? current->trailing.textValue().value_or(QString()) : QString(), shown);
        if (current) {
            QCOMPARE(current->kind, QStringLiteral("system.power"));
            // The peek is temporary and must be gone after two seconds of virtual time.
            clock.advance(2.0);
            QVERIFY(!model.activities().current());
        }
    }

    void chargerPeekGivesWayToAVolumeReadout()
    {
        test::VirtualScheduler clock;
        auto& power = *test::wiringPlatform().power;
        plugCharger(power, 50, false);
        NotchViewModel model;
        // The readout is already showing when the charger is plugged in, and the charger's peek
        // must not replace it.
        model.activities().present(LiveActivity{QUuid::createUuid(), "system.hud", "speaker.wave.2.fill", Qt::white,
                                                std::nullopt, LiveActivity::Trailing::level(0.5),
                                                PanelState::ActivitySize::wide, 1.5, 100});
        plugCharger(power, 50, true);
        clock.runUntilIdle();
        QCOMPARE(model.activities().current()->kind, QStringLiteral("system.hud"));
    }

    void switchingTheClipboardOffEmptiesItsHistory()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        QVERIFY(model.clipboard().isRunning());
        test::wiringPlatform().pasteboard->copyText(QStringLiteral("hello"));
        // A copy is picked up as time passes, so the clock moves 0.6 seconds before the history is
        // read.
        clock.advance(0.6);
        QCOMPARE(model.clipboard().history().items.size(), 1);
        // Switching off both stops the service and drops what it had collected, so no copied text
        // stays in the history.
        AppSettings::shared().setShowClipboard(false);
        QVERIFY(!model.clipboard().isRunning());
        QVERIFY(model.clipboard().history().items.isEmpty());
    }

    void deviceEventDetectorsFollowTheirPreference()
    {
        test::VirtualScheduler clock;
        // The model is built with the detectors off, so the mount below is reported only if they
        // start when the preference changes on a live model.
        AppSettings::shared().setShowDeviceEvents(false);
        NotchViewModel model;
        AppSettings::shared().setShowDeviceEvents(true);
        test::wiringPlatform().workspace->mount({QStringLiteral("Backup"), QUrl::fromLocalFile("/media/backup")});
        QCOMPARE(model.activities().current()->title, std::optional<QString>("Backup"));
    }

    void playingMediaPeeksWhileTheMediaModuleIsOn()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.media().apply(QJsonObject{{"title", "Song"}, {"playing", true}});
        clock.runUntilIdle();
        QCOMPARE(model.panelState(), PanelState::mediaPeek());
        // The song is still marked as playing, so the preference alone must end the peek.
        AppSettings::shared().setShowMedia(false);
        clock.runUntilIdle();
        QCOMPARE(model.panelState(), PanelState::collapsed());
    }

    void changingTheComboReRegistersTheShortcut()
    {
        test::VirtualScheduler clock;
        auto& hotKeys = *test::wiringPlatform().hotKeys;
        NotchViewModel model;
        // Building the model already registered the shortcut; clearing the journal leaves just
        // what the change of combo causes.
        hotKeys.journal.clear();
        AppSettings::shared().setHotKeyCombo(HotKeyCombo::controlSpace);
        // The old combo is released before the new one is taken: first controlOptionN from the
        // reset, then controlSpace.
        QCOMPARE(hotKeys.journal, QStringList({"unregister 45 0x1800", "register 49 0x1000"}));
        AppSettings::shared().setHotKeyEnabled(false);
        QVERIFY(!HotKeyManager::shared().isRegistered());
    }
};

QUORVEL_TEST(ServiceWiringTest)
#include "tst_ServiceWiring.moc"
