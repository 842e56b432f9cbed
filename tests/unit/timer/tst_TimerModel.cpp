/*
 * Drives the countdown model through whole runs with simulated storage, haptics and sound, and a
 * virtual scheduler in place of real waiting. A test starts a TimerModel, moves time on with
 * clock->advance(), and then reads the outcome from the model's state, the activities in the
 * centre and the recorded beeps and writes. While a countdown is in progress the centre holds a
 * resident readout; its end is noticed by a repeating tick, which swaps that readout for a short
 * announcement. init() rebuilds the whole setting for each test, so counts start at zero.
 */
#include "foundation/UserDefaults.h"
#include "notch/ActivityCatalog.h"
#include "notch/LiveActivityCenter.h"
#include "platform/Platform.h"
#include "services/TimerModel.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedSystemSound.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace quorvel;

namespace {

using Size = PanelState::ActivitySize;

// Allows 5 ms for QDateTime's whole milliseconds and for sums of fractions, far below the
// quarter-second steps the tests work with.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

// Measured from the scheduler's own wall clock, so after setNow() the result is relative to the
// new reading.
double secondsUntil(const QDateTime& moment)
{
    return secondsBetween(Scheduler::current().now(), moment);
}

} // namespace

class TimerModelTest : public QObject {
    Q_OBJECT

    test::MemoryDefaultsStorage* defaults = nullptr;
    // This and the neighbouring raw pointers are borrowed: install() takes over the object, and
    // the next init() points them at new ones.
    test::SimulatedHaptics* haptics = nullptr;
    test::SimulatedSystemSound* sound = nullptr;
    std::unique_ptr<test::VirtualScheduler> clock;
    std::unique_ptr<LiveActivityCenter> center;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The scheduler is made before
    // the centre, and cleanup() takes them down the other way round, so the centre never exists
    // without it.
    void init()
    {
        defaults = platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        haptics = platform::install<platform::Haptics>(std::make_unique<test::SimulatedHaptics>());
        sound = platform::install<platform::SystemSound>(std::make_unique<test::SimulatedSystemSound>());
        clock = std::make_unique<test::VirtualScheduler>();
        center = std::make_unique<LiveActivityCenter>();
    }

    void cleanup()
    {
        center.reset();
        clock.reset();
    }

    void startingRemembersTheLengthForTheNextLaunch()
    {
        {
            // The inner scope ends the first model, so the second has to take the length from the
            // stored defaults.
            TimerModel timer(center.get());
            timer.start(1500);
        }
        QCOMPARE(UserDefaults::standard().storedDouble(TimerModel::lastDurationKey), std::optional<double>(1500));
        TimerModel relaunched(center.get());
        QCOMPARE(relaunched.lastDuration(), 1500.0);
    }

    void unusableStoredLengthsReadAsFiveMinutes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("lastDuration");
        QTest::newRow("absent") << QVariant() << 300.0;
        QTest::newRow("zero") << QVariant(0.0) << 300.0;
        QTest::newRow("negative") << QVariant(-60.0) << 300.0;
        QTest::newRow("a word") << QVariant("soon") << 300.0;
        // Qt parses the text inf as infinity, so a check for a successful conversion and a
        // positive value would let it through.
        QTest::newRow("infinite, from a hand-edited file") << QVariant("inf") << 300.0;
        QTest::newRow("a number kept as text") << QVariant("600") << 600.0;
        QTest::newRow("a number") << QVariant(90.5) << 90.5;
    }

    void unusableStoredLengthsReadAsFiveMinutes()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, lastDuration);
        // An invalid QVariant stands for a missing key; inserting it would test a present but
        // empty value instead.
        if (stored.isValid())
            defaults->values.insert(TimerModel::lastDurationKey, stored);
        TimerModel timer(center.get());
        QCOMPARE(timer.lastDuration(), lastDuration);
        // Falling back to 300 must not write that value to the store.
        QVERIFY(defaults->writes.isEmpty());
    }

    void lengthsThatCannotRunAreIgnored_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -5.0;
        // Ordering comparisons with NaN are all false, so a check for seconds <= 0 alone would not
        // stop it.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }

    void lengthsThatCannotRunAreIgnored()
    {
        QFETCH(double, seconds);
        TimerModel timer(center.get());
        QSignalSpy states(&timer, &TimerModel::stateChanged);
        timer.start(seconds);
        QCOMPARE(states.count(), 0);
        QVERIFY(defaults->writes.isEmpty());
        QVERIFY(!center->resident());
        QVERIFY(haptics->performed.isEmpty());
        QCOMPARE(clock->pendingCount(), 0);
    }

    void aRunningCountdownShowsItsReadoutAndTaps()
    {
        TimerModel timer(center.get());
        timer.start(300);
        QVERIFY(timer.state().isRunning());
        QCOMPARE(timer.state().total, 300.0);
        QVERIFY(near(secondsUntil(*timer.state().deadline), 300));
        const std::optional<LiveActivity> resident = center->resident();
        QVERIFY(resident);
        QCOMPARE(resident->kind, QStringLiteral("timer.running"));
        QCOMPARE(resident->symbol, QStringLiteral("timer"));
        // Built from the model's own deadline, so the readout and the state have to agree exactly,
        // not just nearly.
        QCOMPARE(resident->trailing, LiveActivity::Trailing::countdown(*timer.state().deadline));
        QCOMPARE(resident->size, Size::regular);
        QCOMPARE(resident->priority, 30);
        QVERIFY(!resident->title);
        QVERIFY(resident->isResident());
        QCOMPARE(haptics->performed,
                 (QList<test::SimulatedHaptics::Perform>{{platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted}}));
    }

    void pausingFreezesTheReadoutAndResumingRestartsFromTheRemainder()
    {
        TimerModel timer(center.get());
        timer.start(100);
        clock->advance(9.6);
        timer.pause();
        QVERIFY(!timer.state().isRunning());
        // 100 - 9.6 leaves 90.4, and the readout rounds it up to 91 seconds, 1:31.
        QVERIFY(near(timer.state().pausedRemaining.value_or(-1), 90.4));
        QCOMPARE(center->resident()->symbol, QStringLiteral("pause.fill"));
        QCOMPARE(center->resident()->trailing, LiveActivity::Trailing::text(QStringLiteral("1:31")));

        clock->advance(500); // paused time does not count
        QVERIFY(!timer.finishedAt());
        QCOMPARE(clock->pendingCount(), 0); // the ticker let go at its next tick

        timer.resume();
        QVERIFY(near(secondsUntil(*timer.state().deadline), 90.4));
        QCOMPARE(timer.state().total, 100.0);
        QCOMPARE(center->resident()->symbol, QStringLiteral("timer"));
        // 90.5 is the first quarter-second step past the 90.4 that were left.
        clock->advance(90.5);
        QVERIFY(timer.finishedAt());
    }

    void resumingWhatIsNotPausedChangesNothing()
    {
        TimerModel timer(center.get());
        timer.start(60);
        QSignalSpy states(&timer, &TimerModel::stateChanged);
        timer.resume();
        QCOMPARE(states.count(), 0);
        QVERIFY(near(secondsUntil(*timer.state().deadline), 60));
    }

    void theEndIsNoticedWithinATickAndAnnouncedOnce()
    {
        TimerModel timer(center.get());
        const QDateTime started = Scheduler::current().now();
        // 10.1 falls between two ticks: at 10.05 the countdown still runs, and the tick at 10.25
        // is the first to see it over. That tick's time becomes finishedAt, not the deadline.
        timer.start(10.1);
        clock->advance(10.05);
        QVERIFY(timer.state().isRunning());
        QVERIFY(!timer.finishedAt());

        clock->advance(0.25);
        QVERIFY(timer.state().isIdle());
        QCOMPARE(timer.finishedAt(), std::optional<QDateTime>(started.addMSecs(10'250))); // the first tick past the end
        QVERIFY(!center->resident());
        const std::optional<LiveActivity> done = center->current();
        QVERIFY(done);
        QCOMPARE(done->kind, QStringLiteral("timer.done"));
        QCOMPARE(done->symbol, QStringLiteral("bell.fill"));
        QCOMPARE(done->title, std::optional<QString>(QStringLiteral("Time's up")));
        QCOMPARE(done->tint, ActivityCatalog::color(ActivityCatalog::Tint::orange));
        QCOMPARE(done->priority, 60);
        QCOMPARE(sound->beeps, 1);

        // Time stands at 10.30 and the announcement dates from 10.25, so these two steps place its
        // disappearance between 5.95 and 6.15 seconds after it appeared.
        clock->advance(5.9);
        QVERIFY(center->current());
        clock->advance(0.2);
        QVERIFY(!center->current());
        clock->advance(60);
        QCOMPARE(sound->beeps, 1);
        QCOMPARE(clock->pendingCount(), 0);
    }

    // A 60 s countdown with the wall clock set back an hour once still had 3599 s left after 61 s; set
    // forward, it ended after 10 s. Elapsed time decides, the wall clock only labels the end.
    void movingTheWallClockNeitherStretchesNorShortensACountdown_data()
    {
        QTest::addColumn<int>("jump");
        QTest::newRow("set back an hour") << -3600;
        QTest::newRow("set forward an hour") << 3600;
    }

    void movingTheWallClockNeitherStretchesNorShortensACountdown()
    {
        QFETCH(int, jump);
        TimerModel timer(center.get());
        timer.start(60);
        clock->advance(10);
        // Only the wall clock jumps; the elapsed time behind the countdown stays at 10 seconds.
        // The quarter second that follows gives a tick the chance to notice the jump and move the
        // deadline.
        clock->setNow(Scheduler::current().now().addSecs(jump));
        clock->advance(0.25);
        QVERIFY(timer.state().isRunning());
        // The end as shown follows the clock, 49.75 s after its new reading.
        QVERIFY(near(secondsUntil(*timer.state().deadline), 49.75));
        QCOMPARE(center->resident()->trailing, LiveActivity::Trailing::countdown(*timer.state().deadline));

        timer.pause();
        clock->advance(100);
        QVERIFY(near(*timer.state().pausedRemaining, 49.75));
        timer.resume();
        clock->advance(49.5);
        QVERIFY(timer.state().isRunning());
        clock->advance(0.5);
        QVERIFY(timer.state().isIdle());
        QVERIFY(timer.finishedAt());
        QCOMPARE(sound->beeps, 1);
    }

    void aLouderReadoutSwallowsTimesUpButTheTimerStillFinishes()
    {
        TimerModel timer(center.get());
        timer.start(5);
        clock->advance(4.9);
        // Shown a tenth of a second before the end, so that it is still up when the countdown
        // finishes and keeps the announcement out.
        center->present(ActivityCatalog::make(ActivityCatalog::Entry::volumeReadout, QStringLiteral("speaker.wave.2.fill"),
                                              std::nullopt, LiveActivity::Trailing::level(0.5)));
        clock->advance(0.5);
        QCOMPARE(center->current()->kind, QStringLiteral("system.hud"));
        QVERIFY(timer.state().isIdle());
        QVERIFY(timer.finishedAt());
        QCOMPARE(sound->beeps, 1);
        clock->advance(1.5);
        QVERIFY(!center->current()); // dropped, not queued behind the readout
    }

    void extendingLengthensOnlyACountdownInProgress()
    {
        TimerModel timer(center.get());
        timer.start(120);
        clock->advance(20);
        timer.pause();
        timer.extend(60);
        // 100 seconds were left after 20 of 120; the extra 60 go to both the remainder and the
        // total, giving 160 and 180.
        QVERIFY(near(timer.state().pausedRemaining.value_or(-1), 160));
        QCOMPARE(timer.state().total, 180.0);
        QVERIFY(!timer.state().isRunning()); // stays paused
        QCOMPARE(center->resident()->trailing, LiveActivity::Trailing::text(QStringLiteral("2:40")));

        timer.resume();
        timer.extend(60);
        QVERIFY(near(secondsUntil(*timer.state().deadline), 220));
        QCOMPARE(timer.state().total, 240.0);

        timer.cancel();
        QSignalSpy states(&timer, &TimerModel::stateChanged);
        timer.extend(60);
        QCOMPARE(states.count(), 0);
        QVERIFY(!center->resident());
    }

    void extendingAFinishedCountdownDoesNothing()
    {
        TimerModel timer(center.get());
        timer.start(1);
        clock->advance(1.25);
        QVERIFY(timer.finishedAt());
        timer.extend(60);
        QCOMPARE(timer.state(), CountdownState::idle);
        // finishedAt is kept apart from the state, which is already idle, and must survive the
        // refused extension.
        QVERIFY(timer.finishedAt());
        QVERIFY(!center->resident());
    }

    // The size is chosen when the readout is published, from what is left then: wide for 3600
    // seconds, regular for the 3570 at the pause.
    void anHourLongReadoutStaysWideUntilItIsPublishedAgain()
    {
        TimerModel timer(center.get());
        timer.start(3600);
        QCOMPARE(center->resident()->size, Size::wide);
        clock->advance(30); // under an hour now, but ticks do not republish
        QCOMPARE(center->resident()->size, Size::wide);
        timer.pause();
        QCOMPARE(center->resident()->size, Size::regular);
        QCOMPARE(center->resident()->trailing, LiveActivity::Trailing::text(QStringLiteral("59:30")));
    }

    void cancellingEndsEverythingWithoutFinishing()
    {
        TimerModel timer(center.get());
        timer.start(300);
        clock->advance(10);
        timer.cancel();
        QCOMPARE(timer.state(), CountdownState::idle);
        QVERIFY(!timer.finishedAt());
        QVERIFY(!center->resident());
        // Cancelling drops the tick at once, whereas pausing leaves it to stop at its next turn.
        QCOMPARE(clock->pendingCount(), 0);
        clock->advance(400);
        QCOMPARE(sound->beeps, 0);

        // The second half cancels after the end, when the finished mark and the announcement
        // remain; both have to go.
        timer.start(1);
        clock->advance(1.25);
        QVERIFY(center->current());
        timer.cancel();
        QVERIFY(!timer.finishedAt());
        QVERIFY(!center->current());
    }

    void acknowledgingClearsTheFinishedStateAndStartingAgainKeepsTheAnnouncement()
    {
        TimerModel timer(center.get());
        timer.start(2);
        clock->advance(2.25);
        timer.acknowledge();
        QVERIFY(!timer.finishedAt());
        QVERIFY(!center->current());

        timer.start(3);
        clock->advance(3.25);
        QVERIFY(timer.finishedAt());
        // Unlike acknowledge(), a new start clears finishedAt but leaves the announcement up. That
        // one is the centre's current activity and the new readout its resident one, so both are
        // held side by side.
        timer.start(timer.lastDuration()); // "Again"
        QVERIFY(!timer.finishedAt());
        QVERIFY(timer.state().isRunning());
        QCOMPARE(center->current()->kind, QStringLiteral("timer.done")); // runs out on its own
        QCOMPARE(center->resident()->kind, QStringLiteral("timer.running"));
    }

    void aNewStartReplacesTheCountdownInProgress()
    {
        TimerModel timer(center.get());
        timer.start(300);
        clock->advance(100);
        timer.pause();
        // Started over a paused countdown with 200 seconds left: the old remainder must not
        // survive, or the new state would hold both a deadline and a paused remainder.
        timer.start(60);
        QCOMPARE(timer.state().total, 60.0);
        QVERIFY(!timer.state().pausedRemaining);
        QVERIFY(near(secondsUntil(*timer.state().deadline), 60));
        clock->advance(60.25);
        QVERIFY(timer.finishedAt());
        QCOMPARE(sound->beeps, 1);
    }

    void withoutTheArbiterTheCountdownStillRunsAndBeeps()
    {
        TimerModel timer(center.get());
        // The model was given a plain pointer and outlives the centre here, so it has to notice
        // the loss; start, pause, resume and the finish would otherwise publish to a destroyed
        // object.
        center.reset();
        timer.start(5);
        timer.pause();
        timer.resume();
        clock->advance(5.25);
        QVERIFY(timer.finishedAt());
        QCOMPARE(sound->beeps, 1);
    }
};

QUORVEL_TEST(TimerModelTest)
#include "tst_TimerModel.moc"
