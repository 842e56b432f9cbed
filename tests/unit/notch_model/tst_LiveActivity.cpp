/*
 * Pins down two things about activities: which members count when two of them are compared, and
 * what the catalogue sets for a given entry. The tests are data-driven: Qt Test runs the function
 * ending in _data once, then calls its partner for each row, which fetches the columns by name. In
 * the equality test a row carries a function that alters a copy of one base readout, so the
 * outcome depends on that single change. The moc include at the end is needed because the QObject
 * class is defined in a .cpp file.
 */
#include "notch/ActivityCatalog.h"
#include "notch/LiveActivity.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace quorvel;
using Entry = ActivityCatalog::Entry;
using Size = PanelState::ActivitySize;
using Trailing = LiveActivity::Trailing;
using Change = std::function<void(LiveActivity&)>;

// Lets a test row carry a function as its value. The macro has to stand outside any namespace and
// ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Change)

namespace {

// Base for the comparisons: the {} leaves the optional title without a value, and the level is
// 0.5. Each call yields a new id.
LiveActivity readout()
{
    return ActivityCatalog::make(Entry::volumeReadout, "speaker.wave.2.fill", {}, Trailing::level(0.5));
}

} // namespace

// What counts as the same readout, and what the catalogue hands each producer.
class LiveActivityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void equality_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("equal");
        const QDateTime end = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // Rows that expect true list what equality ignores: the id, the tint and the duration,
        // even an infinite one. Changes to other members must make the two unequal.
        QTest::newRow("fresh id") << Change([](LiveActivity& a) { a.id = QUuid::createUuid(); }) << true;
        QTest::newRow("tint") << Change([](LiveActivity& a) { a.tint = Qt::green; }) << true;
        QTest::newRow("duration") << Change([](LiveActivity& a) { a.duration = 9; }) << true;
        QTest::newRow("resident duration") << Change([](LiveActivity& a) { a.duration = std::numeric_limits<double>::infinity(); }) << true;
        QTest::newRow("kind") << Change([](LiveActivity& a) { a.kind = "system.power"; }) << false;
        QTest::newRow("symbol") << Change([](LiveActivity& a) { a.symbol = "speaker.wave.3.fill"; }) << false;
        QTest::newRow("title added") << Change([](LiveActivity& a) { a.title = QString("Studio"); }) << false;
        // The base has no title at all, while this assigns an optional that holds a null string.
        // The two differ because having a value is compared before the text is.
        QTest::newRow("empty title is still a title") << Change([](LiveActivity& a) { a.title = QString(); }) << false;
        QTest::newRow("level value") << Change([](LiveActivity& a) { a.trailing = Trailing::level(0.5625); }) << false;
        QTest::newRow("same level again") << Change([](LiveActivity& a) { a.trailing = Trailing::level(0.5); }) << true;
        QTest::newRow("level as text") << Change([](LiveActivity& a) { a.trailing = Trailing::text("0.5"); }) << false;
        QTest::newRow("no trailing") << Change([](LiveActivity& a) { a.trailing = Trailing::none(); }) << false;
        QTest::newRow("countdown") << Change([end](LiveActivity& a) { a.trailing = Trailing::countdown(end); }) << false;
        QTest::newRow("size") << Change([](LiveActivity& a) { a.size = Size::regular; }) << false;
        // The volume entry has priority 100, so a difference of one is enough to break equality.
        QTest::newRow("priority") << Change([](LiveActivity& a) { a.priority = 99; }) << false;
    }
    void equality()
    {
        QFETCH(Change, change);
        QFETCH(bool, equal);
        const LiveActivity original = readout();
        // The copy keeps the id too, so nothing but the row's change can separate the two.
        LiveActivity changed = original;
        change(changed);
        QCOMPARE(changed == original, equal);
        QCOMPARE(original == changed, equal);
    }

    void trailingValuesCompareByCaseAndPayload_data()
    {
        QTest::addColumn<Trailing>("a");
        QTest::addColumn<Trailing>("b");
        QTest::addColumn<bool>("equal");
        const QDateTime utc = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        // The same instant with a clock reading one hour later. QDateTime compares instants, so
        // the countdowns built from the two must be equal.
        const QDateTime sameMomentElsewhere = utc.toOffsetFromUtc(3600);
        QTest::newRow("none") << Trailing::none() << Trailing() << true;
        QTest::newRow("texts") << Trailing::text("87%") << Trailing::text("87%") << true;
        QTest::newRow("texts differ") << Trailing::text("87%") << Trailing::text("88%") << false;
        // An empty text and a zero level are still values. Testing the payload for emptiness
        // instead of comparing the case would merge them with none.
        QTest::newRow("empty text is not none") << Trailing::text("") << Trailing::none() << false;
        QTest::newRow("zero level is not none") << Trailing::level(0) << Trailing::none() << false;
        QTest::newRow("one moment in two zones") << Trailing::countdown(utc) << Trailing::countdown(sameMomentElsewhere) << true;
        QTest::newRow("a second apart") << Trailing::countdown(utc) << Trailing::countdown(utc.addSecs(1)) << false;
    }
    void trailingValuesCompareByCaseAndPayload()
    {
        QFETCH(Trailing, a);
        QFETCH(Trailing, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
    }

    void everyActivityIsANewOne()
    {
        QVERIFY(readout().id != readout().id);
        // Two different ids could still include one null id, so this is checked separately.
        QVERIFY(!readout().id.isNull());
    }

    void catalogue_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("priority");
        QTest::addColumn<double>("duration");
        QTest::addColumn<Size>("size");
        QTest::addColumn<QColor>("tint");
        const QColor white(Qt::white), green("#34C759"), orange("#FF9500");
        QTest::newRow("volume") << Entry::volumeReadout << "system.hud" << 100 << 1.5 << Size::wide << white;
        QTest::newRow("brightness") << Entry::brightnessReadout << "system.hud" << 100 << 1.5 << Size::wide << white;
        QTest::newRow("charger") << Entry::chargerPlugged << "system.power" << 60 << 2.0 << Size::regular << green;
        QTest::newRow("output") << Entry::audioOutputChanged << "system.audioOutput" << 30 << 2.2 << Size::wide << white;
        QTest::newRow("mount") << Entry::driveMounted << "system.volume" << 30 << 2.2 << Size::wide << white;
        // Shares its kind with the mount row but has priority 60 instead of 30, and a green tint,
        // so neither can be derived from the kind alone.
        QTest::newRow("eject") << Entry::driveEjected << "system.volume" << 60 << 2.2 << Size::wide << green;
        QTest::newRow("time's up") << Entry::countdownFinished << "timer.done" << 60 << 6.0 << Size::regular << orange;
    }
    void catalogue()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, kind);
        QFETCH(int, priority);
        QFETCH(double, duration);
        QFETCH(Size, size);
        QFETCH(QColor, tint);
        // The producer's parts are the same for all rows, so differences in the result come from
        // the entry.
        const LiveActivity made = ActivityCatalog::make(entry, "bolt.fill", QString("Backup"), Trailing::text("x"));
        QCOMPARE(made.kind, kind);
        QCOMPARE(made.priority, priority);
        QCOMPARE(made.duration, duration);
        QCOMPARE(made.size, size);
        QCOMPARE(made.tint, tint);
        QVERIFY(!made.isResident());
        // The producer's own parts pass through untouched.
        QCOMPARE(made.symbol, QString("bolt.fill"));
        // QCOMPARE wants the same type on both sides, hence the explicit optional.
        QCOMPARE(made.title, std::optional<QString>("Backup"));
        QCOMPARE(made.trailing, Trailing::text("x"));
    }

    void theRunningCountdownIsResidentAndWidensWithItsClock_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<Size>("size");
        QTest::newRow("0:05") << "0:05" << Size::regular;
        QTest::newRow("59:59") << "59:59" << Size::regular;
        // The size changes at the hour: 59:59 stays regular and 1:00:00 is wide, because the
        // longer text needs more room beside the notch.
        QTest::newRow("1:00:00") << "1:00:00" << Size::wide;
        QTest::newRow("12:00:00") << "12:00:00" << Size::wide;
    }
    void theRunningCountdownIsResidentAndWidensWithItsClock()
    {
        QFETCH(QString, clock);
        QFETCH(Size, size);
        // The clock text goes in twice, once to choose the size and once as the trailing value to
        // display.
        const LiveActivity made = ActivityCatalog::makeCountdown(clock, "pause.fill", Trailing::text(clock));
        QCOMPARE(made.kind, QString("timer.running"));
        QCOMPARE(made.size, size);
        QVERIFY(made.isResident());
        QCOMPARE(made.priority, 30);
        QCOMPARE(made.tint, QColor(Qt::white));
        QCOMPARE(made.title, std::optional<QString>());
    }
};

QUORVEL_TEST(LiveActivityTest)

#include "tst_LiveActivity.moc"
