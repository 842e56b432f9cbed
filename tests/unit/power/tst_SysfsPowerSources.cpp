/*
 * Builds small imitations of the sysfs power supply tree in temporary folders and checks what
 * SysfsPowerSources lists and describes from them. The data-driven tests write a tree, scan it and
 * compare the battery names in order and the first battery's whole description. Later tests change
 * the files after a first scan, with or without announceChange(), to pin down what is read afresh
 * and what is remembered between scans. The last one follows an announced change through the
 * installed platform up to BatteryMonitor.
 */
#include "platform/Platform.h"
#include "platform/linux/SysfsPowerSources.h"
#include "services/BatteryMonitor.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::PowerSourceDescription;
using platform::linux_backend::SysfsPowerSources;
namespace key = platform::powerSourceKey;
namespace state = platform::powerSourceState;

namespace {

// Supply name → its attribute files and their contents.
using Tree = QMap<QString, QMap<QString, QString>>;

// Creates missing folders and replaces only the attribute files named in the tree; other files
// stay as they are. Tests rely on this to apply a partial change over an earlier tree, for example
// writing just a new status while the old capacity remains. An empty tree creates nothing.
void writeTree(const QString& root, const Tree& tree)
{
    for (auto supply = tree.cbegin(); supply != tree.cend(); ++supply) {
        QDir().mkpath(root + "/" + supply.key());
        for (auto attribute = supply->cbegin(); attribute != supply->cend(); ++attribute) {
            QFile file(root + "/" + supply.key() + "/" + attribute.key());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(attribute.value().toLatin1() + "\n"); // sysfs ends every value with a newline
        }
    }
}

const QMap<QString, QString> mainsOffline{{"type", "Mains"}, {"online", "0"}};
const QMap<QString, QString> mainsOnline{{"type", "Mains"}, {"online", "1"}};

// What BAT0 of the starting tree in laterScansSeeWhatChanged reads as. The rows that alter only
// another supply expect it again unchanged, so it must be kept in step with that tree.
PowerSourceDescription halfOnBatteryAtStart()
{
    return {{key::currentCapacity, 50}, {key::maxCapacity, 100}, {key::powerSourceState, state::batteryPower},
            {key::isCharging, false}};
}

} // namespace

class SysfsPowerSourcesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fixtureTreesReadAsPowerSources_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<PowerSourceDescription>("first"); // the first listed source

        // The energy pair wins over the percentage: 28500000 and 50000000 become 28500 and 50000
        // after division by 1000, and the 99 is ignored. The estimate goes from seconds to whole
        // minutes: 5430 / 60 = 90.5, expected as 90.
        QTest::newRow("discharging, energy in µWh, estimate")
            << Tree{{"AC", mainsOffline},
                    {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"present", "1"}, {"energy_now", "28500000"},
                              {"energy_full", "50000000"}, {"capacity", "99"}, {"time_to_empty_now", "5430"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 28500}, {key::maxCapacity, 50000},
                                      {key::powerSourceState, state::batteryPower}, {key::isCharging, false},
                                      {key::timeToEmpty, 90}};
        // There is no present file here, and the battery still counts as present. The zero time to
        // empty must yield no timeToEmpty entry at all, while 3600 seconds give 60 minutes to
        // full.
        QTest::newRow("charging, charge in µAh")
            << Tree{{"ADP1", mainsOnline},
                    {"BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"charge_now", "1200000"}, {"charge_full", "4800000"},
                              {"time_to_full_now", "3600"}, {"time_to_empty_now", "0"}}}}
            << QStringList{"BAT1"}
            << PowerSourceDescription{{key::currentCapacity, 1200}, {key::maxCapacity, 4800}, {key::powerSourceState, state::acPower},
                                      {key::isCharging, true}, {key::timeToFullCharge, 60}};
        // With neither energy nor charge files the percentage becomes the current capacity, out of
        // a maximum of 100. A full battery is on AC power but not charging.
        QTest::newRow("full on the charger, percentage only")
            << Tree{{"AC", mainsOnline}, {"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 100}, {key::maxCapacity, 100}, {key::powerSourceState, state::acPower},
                                      {key::isCharging, false}};
        // AC is offline while the USB supply is online, and AC power is expected: an offline
        // charger must not hide one that delivers. Being on the charger does not imply charging.
        QTest::newRow("held at a charge limit on a USB-C charger")
            << Tree{{"AC", mainsOffline},
                    {"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}},
                    {"BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"capacity", "80"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 80}, {key::maxCapacity, 100}, {key::powerSourceState, state::acPower},
                                      {key::isCharging, false}};
        // 41000 out of 40000 is capped to 40000, so a level computed from the pair cannot exceed
        // 1. No charger is listed, so AC power has to follow from the Full status.
        QTest::newRow("worn battery reporting more than full")
            << Tree{{"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"energy_now", "41000000"}, {"energy_full", "40000000"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 40000}, {key::maxCapacity, 40000},
                                      {key::powerSourceState, state::acPower}, {key::isCharging, false}};
        // The counterpart of the row above: again no charger to ask, and here the Discharging
        // status gives battery power.
        QTest::newRow("no charger listed, discharging")
            << Tree{{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "42"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 42}, {key::maxCapacity, 100},
                                      {key::powerSourceState, state::batteryPower}, {key::isCharging, false}};
        // Each source of a capacity fails in its own way: the energy value is not a number and its
        // maximum is zero, the charge has no matching maximum, and the percentage is text. The
        // battery is still listed, but without the two capacity entries.
        QTest::newRow("unreadable capacity falls back, garbage gives none")
            << Tree{{"AC", mainsOffline},
                    {"BAT0", {{"type", "Battery"}, {"status", "Unknown"}, {"energy_now", "n/a"}, {"energy_full", "0"},
                              {"charge_now", "5"}, {"capacity", "lots"}}}}
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::powerSourceState, state::batteryPower}, {key::isCharging, false}};
        // BAT2 is dropped because present is 0, and the mouse battery because its scope is Device,
        // although it reports a capacity. The first description must therefore be the 20 percent
        // of BAT0, not the 10 of BAT1.
        QTest::newRow("batteries in name order; removed and peripheral ones skipped")
            << Tree{{"BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "10"}}},
                    {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "20"}}},
                    {"BAT2", {{"type", "Battery"}, {"present", "0"}}},
                    {"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}}},
                    {"AC", mainsOffline}}
            << QStringList{"BAT0", "BAT1"}
            << PowerSourceDescription{{key::currentCapacity, 20}, {key::maxCapacity, 100},
                                      {key::powerSourceState, state::batteryPower}, {key::isCharging, false}};
    }

    void fixtureTreesReadAsPowerSources()
    {
        QFETCH(Tree, tree);
        QFETCH(QStringList, listed);
        QFETCH(PowerSourceDescription, first);
        QTemporaryDir root;
        writeTree(root.path(), tree);

        SysfsPowerSources sources(root.path());

        QCOMPARE(sources.powerSourcesList(), listed);
        // The description is compared as a whole, so an entry the row does not expect fails as
        // much as a missing one. Each row must list at least one battery, since first() needs a
        // non-empty list.
        QCOMPARE(sources.powerSourceDescription(listed.first()), std::optional(first));
    }

    void machinesWithoutBatteriesListNothing_data()
    {
        QTest::addColumn<Tree>("tree");
        QTest::addColumn<QString>("folder"); // the root handed to the backend, inside the fixture
        QTest::newRow("desktop on mains") << Tree{{"AC", mainsOnline}} << "";
        QTest::newRow("only a mouse battery") << Tree{{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}}}} << "";
        QTest::newRow("battery bay empty") << Tree{{"AC", mainsOnline}, {"BAT0", {{"type", "Battery"}, {"present", "0"}}}} << "";
        // Nothing is written for this row, so the root given to the backend does not exist; that
        // must read as no batteries, not as a failure.
        QTest::newRow("no power_supply folder") << Tree{} << "/power_supply";
    }

    void machinesWithoutBatteriesListNothing()
    {
        QFETCH(Tree, tree);
        QFETCH(QString, folder);
        QTemporaryDir root;
        writeTree(root.path(), tree);

        SysfsPowerSources sources(root.path() + folder);

        QVERIFY(sources.powerSourcesList().isEmpty());
        // In the empty bay row the BAT0 folder does exist, so a battery marked as not present must
        // be refused here as well as left out of the list. AC exists in two rows and is refused
        // because it is no battery.
        QCOMPARE(sources.powerSourceDescription("BAT0"), std::nullopt);
        QCOMPARE(sources.powerSourceDescription("AC"), std::nullopt);
    }

    void onlyNamesInsideTheRootAreDescribed()
    {
        QTemporaryDir root;
        writeTree(root.path() + "/other", {{"BAT0", {{"type", "Battery"}, {"capacity", "50"}}}});
        writeTree(root.path() + "/power_supply", {{"AC", mainsOnline}});
        SysfsPowerSources sources(root.path() + "/power_supply");

        // The path leads to a real, readable battery folder beside the root. Getting nothing back
        // therefore shows that the name itself is rejected, not merely that no folder was found.
        QCOMPARE(sources.powerSourceDescription("../other/BAT0"), std::nullopt);
        QCOMPARE(sources.powerSourceDescription(""), std::nullopt);
    }

    void theMachinesOwnTreeReads()
    {
        SysfsPowerSources sources; // the real /sys/class/power_supply, with or without batteries
        qInfo("udev monitor listening: %s; batteries: %s", sources.isMonitoring() ? "yes" : "no",
              qPrintable(sources.powerSourcesList().join(", ")));
        // On a machine without batteries the loop has no passes and the test succeeds.
        for (const QString& battery : sources.powerSourcesList()) {
            const std::optional<PowerSourceDescription> description = sources.powerSourceDescription(battery);
            QVERIFY(description);
            // Whether this machine is on its charger is unknown to the test, so only the common
            // ending of the state names is checked.
            QVERIFY(description->value(key::powerSourceState).toString().endsWith("Power"));
        }
    }

    // A scan after a first one: values are read again every time, a supply's kind once it may have changed.
    void laterScansSeeWhatChanged_data()
    {
        QTest::addColumn<Tree>("change");
        QTest::addColumn<QStringList>("goneFirst"); // supplies removed, and a scan made, before the change
        QTest::addColumn<bool>("announced");        // udev reports the change
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<PowerSourceDescription>("first");

        QTest::newRow("charge, status and charger move unannounced")
            << Tree{{"AC", mainsOnline}, {"BAT0", {{"status", "Charging"}, {"capacity", "40"}}}} << QStringList{} << false
            << QStringList{"BAT0"}
            << PowerSourceDescription{{key::currentCapacity, 40}, {key::maxCapacity, 100}, {key::powerSourceState, state::acPower},
                                      {key::isCharging, true}};
        // Presence is one of the values read again on every scan, so no announcement is needed.
        // Nothing is listed afterwards, so the empty description is never compared.
        QTest::newRow("battery taken out unannounced") << Tree{{"BAT0", {{"present", "0"}}}} << QStringList{} << false
                                                        << QStringList{} << PowerSourceDescription{};
        // The scope belongs to a supply's kind, which may be remembered from the first scan; the
        // announcement is what makes the backend look at it again.
        QTest::newRow("battery now a device's, announced") << Tree{{"BAT0", {{"scope", "Device"}}}} << QStringList{} << true
                                                            << QStringList{} << PowerSourceDescription{};
        // BAT1 starts with Device scope and is not listed. The scan made while its folder is gone
        // must drop what was remembered about it, so that its return with System scope is noticed
        // without an announcement.
        QTest::newRow("mouse battery back as the machine's, unannounced")
            << Tree{{"BAT1", {{"type", "Battery"}, {"scope", "System"}, {"capacity", "30"}}}} << QStringList{"BAT1"} << false
            << QStringList{"BAT0", "BAT1"} << halfOnBatteryAtStart();
        // The returning charger is online, but its scope is Device, so it must not count as
        // powering the machine: BAT0 stays on battery power.
        QTest::newRow("charger back as a device's, unannounced")
            << Tree{{"AC", {{"type", "USB"}, {"scope", "Device"}, {"online", "1"}}}} << QStringList{"AC"} << false
            << QStringList{"BAT0"} << halfOnBatteryAtStart();
    }

    void laterScansSeeWhatChanged()
    {
        QFETCH(Tree, change);
        QFETCH(QStringList, goneFirst);
        QFETCH(bool, announced);
        QFETCH(QStringList, listed);
        QFETCH(PowerSourceDescription, first);
        QTemporaryDir root;
        writeTree(root.path(), {{"AC", mainsOffline},
                                {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "50"}}},
                                {"BAT1", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "90"}}}});
        SysfsPowerSources sources(root.path());
        // These first reads are part of the setup: they give the backend something to remember.
        // Without them the scan after the change would be a first scan, and the rows would not
        // test stale knowledge.
        QCOMPARE(sources.powerSourcesList(), QStringList{"BAT0"});
        QCOMPARE(sources.powerSourceDescription("BAT0"), std::optional(halfOnBatteryAtStart()));

        for (const QString& supply : goneFirst)
            QVERIFY(QDir(root.path() + "/" + supply).removeRecursively());
        // The scan in between is what lets the backend see the supply missing. The list is the
        // same for both such rows, as neither AC nor the Device-scoped BAT1 was in it.
        if (!goneFirst.isEmpty())
            QCOMPARE(sources.powerSourcesList(), QStringList{"BAT0"});
        writeTree(root.path(), change);
        if (announced)
            sources.announceChange();

        QCOMPARE(sources.powerSourcesList(), listed);
        if (!listed.isEmpty())
            QCOMPARE(sources.powerSourceDescription(listed.first()), std::optional(first));
    }

    void anAnnouncedChangeReachesTheBatteryMonitor()
    {
        test::VirtualScheduler clock;
        QTemporaryDir root;
        writeTree(root.path(), {{"AC", mainsOffline}, {"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "64"}}}});
        // BatteryMonitor is given no source, so the backend has to be installed before the monitor
        // is constructed.
        auto* sources = platform::install<platform::PowerSources>(std::make_unique<SysfsPowerSources>(root.path()));
        BatteryMonitor monitor;
        monitor.start();
        QCOMPARE(monitor.level(), 0.64);
        QVERIFY(!monitor.isPluggedIn());

        // The capacity file is left alone, so it still holds 64 and the level must stay at 0.64
        // while the charger and charging flags flip.
        writeTree(root.path(), {{"AC", mainsOnline}, {"BAT0", {{"status", "Charging"}}}});
        sources->announceChange();
        // The announcement reaches the monitor through work queued on the virtual clock, which
        // moves only when the test runs it.
        clock.runUntilIdle();

        QVERIFY(monitor.isPluggedIn());
        QVERIFY(monitor.isCharging());
        QCOMPARE(monitor.level(), 0.64);
    }
};

QUORVEL_TEST(SysfsPowerSourcesTest)
#include "tst_SysfsPowerSources.moc"
