/*
 * Drives BatteryMonitor with a simulated list of power sources and a virtual clock, so no test
 * depends on a real battery or on real time. A test swaps the list either silently, so that only
 * refresh() or the timer can notice, or through setSources(), which also notifies. It then reads
 * back level, plugged, charging and presence. The clock is created before the monitor in each
 * test, because the monitor's timer and posted refreshes run on it.
 */
#include "platform/Platform.h"
#include "services/BatteryMonitor.h"
#include "support/SimulatedPowerSources.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;
using Sources = test::SimulatedPowerSources;
using platform::PowerSourceDescription;
namespace key = platform::powerSourceKey;
namespace state = platform::powerSourceState;

class BatteryMonitorTest : public QObject {
    Q_OBJECT

    Sources* sources = nullptr;

    // Replaces the first source's description without the change notification, as a battery
    // draining between two system notifications does.
    void changeQuietly(const PowerSourceDescription& description) { sources->sources = {{"BAT0", description}}; }

private Q_SLOTS:
    // QtTest runs this before each test and each data row, so no list carries over. The installed
    // object is owned by the platform; `sources` only points at it.
    void init() { sources = platform::install<platform::PowerSources>(std::make_unique<Sources>()); }

    void refreshReadsTheFirstSource_data()
    {
        QTest::addColumn<PowerSourceDescription>("description");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("pluggedIn");
        QTest::addColumn<bool>("charging");

        // Every row starts from a level of 0.8 read earlier.
        QTest::newRow("57 of 100") << Sources::battery(57, 100, state::batteryPower, false) << 0.57 << false << false;
        // The level is a quotient, 30 / 60 = 0.5, not the current capacity taken as a percentage.
        QTest::newRow("charging on AC") << Sources::battery(30, 60, state::acPower, true) << 0.5 << true << true;
        QTest::newRow("full on AC, not charging") << Sources::battery(60, 60, state::acPower, false) << 1.0 << true << false;
        // Nothing can be divided by 0, so the earlier 0.8 stays, while both flags are still taken
        // from the new description.
        QTest::newRow("maximum of 0 keeps the level")
            << Sources::battery(57, 0, state::acPower, true) << 0.8 << true << true;
        QTest::newRow("no maximum keeps the level")
            << PowerSourceDescription{{key::currentCapacity, 57}, {key::powerSourceState, state::acPower}, {key::isCharging, true}}
            << 0.8 << true << true;
        // Numbers given as text are not converted, otherwise the level would become 0.57. The
        // description has no state and no charging entry, so both flags drop from true to false.
        QTest::newRow("capacities as text keep the level")
            << PowerSourceDescription{{key::currentCapacity, "57"}, {key::maxCapacity, "100"}} << 0.8 << false << false;
        // Charging is read independently of the state: here it stays true although the source does
        // not count as plugged in.
        QTest::newRow("another state is not AC")
            << PowerSourceDescription{{key::powerSourceState, "Off Line"}, {key::isCharging, true}} << 0.8 << false << true;
        QTest::newRow("a state that is not text is not AC")
            << PowerSourceDescription{{key::powerSourceState, 1}} << 0.8 << false << false;
        QTest::newRow("charging that is not a Bool is false")
            << PowerSourceDescription{{key::powerSourceState, state::acPower}, {key::isCharging, "Yes"}} << 0.8 << true << false;
        // Missing entries act differently by kind: the level is kept, but the two flags fall back
        // to false rather than keeping their earlier true.
        QTest::newRow("empty description") << PowerSourceDescription{} << 0.8 << false << false;
    }

    void refreshReadsTheFirstSource()
    {
        QFETCH(PowerSourceDescription, description);
        QFETCH(double, level);
        QFETCH(bool, pluggedIn);
        QFETCH(bool, charging);
        test::VirtualScheduler clock;
        BatteryMonitor monitor;
        // The first reading sets 0.8, true and true. An expected false can then only come from the
        // second refresh, and a kept 0.8 cannot be mistaken for the initial level of 1.0.
        changeQuietly(Sources::battery(80, 100, state::acPower, true));
        monitor.refresh();

        // A second source that says otherwise is never looked at.
        sources->sources = {{"BAT0", description}, {"BAT1", Sources::battery(10, 100, state::acPower, true)}};
        monitor.refresh();

        QCOMPARE(monitor.level(), level);
        QCOMPARE(monitor.isPluggedIn(), pluggedIn);
        QCOMPARE(monitor.isCharging(), charging);
        QVERIFY(monitor.isPresent());
    }

    void noReadableSourceOnlyClearsPresence_data()
    {
        QTest::addColumn<QList<Sources::Source>>("list");
        QTest::newRow("no source at all") << QList<Sources::Source>{};
        // The readable second source must not step in for the first: if it did, the monitor would
        // report presence and a level of 0.1.
        QTest::newRow("first source cannot be read")
            << QList<Sources::Source>{{"BAT0", std::nullopt}, {"BAT1", Sources::battery(10, 100, state::batteryPower, false)}};
    }

    void noReadableSourceOnlyClearsPresence()
    {
        QFETCH(QList<Sources::Source>, list);
        test::VirtualScheduler clock;
        BatteryMonitor monitor;
        changeQuietly(Sources::battery(40, 100, state::acPower, true));
        monitor.refresh();

        // The last reading was 0.4, plugged in and charging. Losing the source must change
        // presence alone and leave those three values standing.
        sources->sources = list;
        monitor.refresh();

        QVERIFY(!monitor.isPresent());
        QCOMPARE(monitor.level(), 0.4);
        QVERIFY(monitor.isPluggedIn());
        QVERIFY(monitor.isCharging());

        // Presence is not lost for good: the next readable first source restores it.
        changeQuietly(Sources::battery(41, 100, state::acPower, true));
        monitor.refresh();
        QVERIFY(monitor.isPresent());
    }

    void aMachineWithoutBatteryKeepsTheInitialLevel()
    {
        test::VirtualScheduler clock;
        BatteryMonitor monitor;
        // With nothing to read, start() leaves the initial values, so the level is 1.0 and not 0.
        monitor.start();
        QVERIFY(!monitor.isPresent());
        QCOMPARE(monitor.level(), 1.0);
        QVERIFY(!monitor.isPluggedIn());
    }

    void connectingTheChargerIsSeenOnTheNotification()
    {
        test::VirtualScheduler clock;
        changeQuietly(Sources::battery(50, 100, state::batteryPower, false));
        BatteryMonitor monitor;
        monitor.start();
        QVERIFY(!monitor.isPluggedIn());

        // Unlike changeQuietly(), this notifies the monitor, which posts a refresh instead of
        // reading at once. The queue has to run before the flags are checked.
        sources->setSources({{"BAT0", Sources::battery(50, 100, state::acPower, true)}});
        clock.runUntilIdle(); // no time passes

        QVERIFY(monitor.isPluggedIn());
        QVERIFY(monitor.isCharging());
    }

    void theTimerRefreshesEveryThirtySeconds()
    {
        test::VirtualScheduler clock;
        changeQuietly(Sources::battery(50, 100, state::batteryPower, false));
        BatteryMonitor monitor;
        monitor.start();

        // The silent swap leaves the timer as the only way to the new value. After 29.9 s the
        // level is still 0.5, and the further 0.1 s completes the 30 s and brings 0.49.
        changeQuietly(Sources::battery(49, 100, state::batteryPower, false));
        clock.advance(29.9);
        QCOMPARE(monitor.level(), 0.5);
        clock.advance(0.1);
        QCOMPARE(monitor.level(), 0.49);

        // A second full period shows that the timer repeats and does not fire just once.
        changeQuietly(Sources::battery(48, 100, state::batteryPower, false));
        clock.advance(30);
        QCOMPARE(monitor.level(), 0.48);
    }

    void stoppingEndsBothRefreshesAndKeepsTheValues()
    {
        test::VirtualScheduler clock;
        changeQuietly(Sources::battery(50, 100, state::acPower, true));
        BatteryMonitor monitor;
        monitor.start();
        monitor.stop();

        sources->setSources({{"BAT0", Sources::battery(20, 100, state::batteryPower, false)}});
        // Long enough for four periods of 30 s, so a timer left running would have read the 20 of
        // 100.
        clock.advance(120);

        QCOMPARE(monitor.level(), 0.5);
        QVERIFY(monitor.isPluggedIn());
        QVERIFY(monitor.isCharging());
        // An empty queue shows that neither a timer nor a posted refresh outlived stop().
        QCOMPARE(clock.pendingCount(), 0);
    }

    void aNotificationAfterTheMonitorIsGoneDoesNothing()
    {
        test::VirtualScheduler clock;
        changeQuietly(Sources::battery(50, 100, state::acPower, true));
        auto monitor = std::make_unique<BatteryMonitor>();
        monitor->start();
        sources->setSources({{"BAT0", Sources::battery(20, 100, state::batteryPower, false)}});
        monitor.reset(); // the refresh it posted is still queued

        // Runs the refresh queued before the monitor was destroyed, and any timer tick due within
        // two periods. Neither may touch the dead object.
        clock.advance(60);
        // A second notification checks that the monitor's subscription went with it: nothing new
        // may be queued.
        sources->setSources({});
        clock.runUntilIdle();
        QCOMPARE(clock.pendingCount(), 0);
    }
};

QUORVEL_TEST(BatteryMonitorTest)
#include "tst_BatteryMonitor.moc"
