/*
 * Checks the countdown's value type without a timer: its two text formats, then what running,
 * pausing and reading it yield. The current time is passed in as a plain number of seconds, 1000
 * at the start here, separate from the calendar time used for the deadline. What is left is worked
 * out from that number, so remaining() needs no calendar time.
 */
#include "services/CountdownState.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <limits>

using namespace quorvel;

class CountdownStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockRoundsUpToWholeSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("a hair over a whole second") << 59.01 << "1:00";
        QTest::newRow("a fraction rounds up") << 4.2 << "0:05";
        QTest::newRow("last minute before the hour") << 3599.0 << "59:59";
        QTest::newRow("half a second before the hour") << 3599.5 << "1:00:00";
        QTest::newRow("hours, minutes and seconds") << 7509.0 << "2:05:09";
        QTest::newRow("negative") << -3.0 << "0:00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        // 1e15 seconds are 277777777777 whole hours with 2800 seconds over, which is 46:40.
        QTest::newRow("infinity is held at 1e15 s") << std::numeric_limits<double>::infinity() << "277777777777:46:40";
    }

    void clockRoundsUpToWholeSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(CountdownState::clock(seconds), text);
    }

    void labelNamesPresetLengths_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("a minute") << 60.0 << "1 min";
        QTest::newRow("five minutes") << 300.0 << "5 min";
        QTest::newRow("twenty-five minutes") << 1500.0 << "25 min";
        QTest::newRow("minutes round down") << 90.0 << "1 min";
        QTest::newRow("an hour") << 3600.0 << "1 hr";
        QTest::newRow("two hours") << 7200.0 << "2 hr";
        QTest::newRow("hours and minutes") << 5400.0 << "1:30";
        QTest::newRow("a minute past the hour") << 3660.0 << "1:01";
        QTest::newRow("zero counts as whole hours") << 0.0 << "0 hr";
        // label() rounds to the nearest second before it chooses a unit: 3599.5 becomes 3600 and
        // reads as an hour, while 3599.4 becomes 3599, which holds 59 full minutes. clock() rounds
        // up, so it would show 1:00:00 for both.
        QTest::newRow("half a second rounds away from zero") << 3599.5 << "1 hr";
        QTest::newRow("just under half a second rounds down") << 3599.4 << "59 min";
    }

    void labelNamesPresetLengths()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(CountdownState::label(seconds), text);
    }

    void pausingFreezesWhatIsLeftAndNeverGoesBelowZero()
    {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000);
        const CountdownState running = CountdownState::running(90, 120, start, 1000);
        // The 90 seconds left are kept twice, as the calendar deadline and as the reading 1090
        // (1000 + 90); 120 is the full length.
        QCOMPARE(running, (CountdownState{start.addSecs(90), std::nullopt, 120, 1090.0}));
        QCOMPARE(running.remaining(1030), 60.0);
        const CountdownState paused = running.paused(1000);
        QCOMPARE(paused, (CountdownState{std::nullopt, 90.0, 120, std::nullopt}));
        QVERIFY(!paused.isRunning());
        QVERIFY(!paused.isIdle());
        // At 1100 the end at 1090 has passed by 10 seconds; the remainder is held at zero instead
        // of going to -10.
        QCOMPARE(running.paused(1100).pausedRemaining, std::optional<double>(0.0));
        QCOMPARE(paused.paused(1030), paused);
        QCOMPARE(paused.remaining(5000), 90.0);
        QCOMPARE(CountdownState::idle.paused(1000), CountdownState::idle);
        QCOMPARE(CountdownState::idle.remaining(1000), 0.0);
        QVERIFY(CountdownState::idle.isIdle());
    }
};

QUORVEL_TEST(CountdownStateTest)
#include "tst_CountdownState.moc"
