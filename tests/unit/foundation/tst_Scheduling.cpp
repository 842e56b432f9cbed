/*
 * Tests delayed tasks, main-queue work, repeating timers and background work, mostly on a virtual
 * clock. Constructing a VirtualScheduler is enough for the code under test to use it, as the tests
 * never pass it along. Time then moves only when a test moves it, so due times can be compared
 * exactly. Background work waits for drainBackground instead. The last test makes no virtual clock
 * and runs on the real event loop.
 */
#include "foundation/Background.h"
#include "foundation/DelayedTask.h"
#include "foundation/MainQueue.h"
#include "foundation/RepeatingTimer.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

class SchedulingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void delayedTasksRunInDueOrderWithNowAtTheirDueTime()
    {
        test::VirtualScheduler clock;
        const QDateTime start = clock.now();
        QStringList ran;
        QList<qint64> at;
        auto record = [&](const QString& name) {
            ran << name;
            at << start.msecsTo(clock.now());
        };
        // Created first but due last, so creation order alone can't give the expected result. The
        // next two share a due time, and there creation order does decide.
        auto late = DelayedTask::after(0.5, nullptr, [&] { record("late"); });
        auto early = DelayedTask::after(0.25, nullptr, [&] { record("early"); });
        auto tie = DelayedTask::after(0.25, nullptr, [&] { record("tie"); });
        mainQueue::async(nullptr, [&] { record("async"); });

        QVERIFY(ran.isEmpty()); // nothing runs synchronously
        clock.advance(0.3);
        QCOMPARE(ran, QStringList({"async", "early", "tie"}));
        QVERIFY(late.isPending());
        clock.advance(1);
        QCOMPARE(ran, QStringList({"async", "early", "tie", "late"}));
        // Each task sees the clock at its own due time, not at the end of the advance: early reads
        // 250 although that advance ends at 300, and late reads 500 although the next ends at
        // 1300.
        QCOMPARE(at, QList<qint64>({0, 250, 250, 500}));
        QVERIFY(!late.isPending());
        QCOMPARE(start.msecsTo(clock.now()), 1300);
    }

    void cancelledOrDroppedTasksNeverRun()
    {
        test::VirtualScheduler clock;
        int runs = 0;
        auto cancelled = DelayedTask::after(0.1, nullptr, [&] { ++runs; });
        cancelled.cancel();
        {
            // The handle dies with this block, and that cancels the task: a DelayedTask has to be
            // kept for as long as it should run.
            auto dropped = DelayedTask::after(0.1, nullptr, [&] { ++runs; });
        }
        auto replaced = DelayedTask::after(0.1, nullptr, [&] { runs += 100; });
        // Assigning over a pending handle cancels the task it held. The steps of 1, 100 and 10
        // differ so that a wrong total shows which task ran.
        replaced = DelayedTask::after(0.2, nullptr, [&] { runs += 10; });
        clock.advance(1);
        QCOMPARE(runs, 10);
    }

    void workWhoseContextIsGoneIsSkipped()
    {
        test::VirtualScheduler clock;
        int runs = 0;
        auto context = std::make_unique<QObject>();
        // No handle is kept for this one, so only the context can stop it. The DelayedTask below
        // keeps its handle, so there too the context is what prevents the run.
        mainQueue::after(0.2, context.get(), [&] { ++runs; });
        auto task = DelayedTask::after(0.2, context.get(), [&] { ++runs; });
        context.reset();
        clock.advance(1);
        QCOMPARE(runs, 0);
    }

    void repeatingTimersRepeatUntilStopped()
    {
        test::VirtualScheduler clock;
        int ticks = 0;
        auto timer = RepeatingTimer::every(0.6, nullptr, [&] { ++ticks; });
        clock.advance(0.5);
        QCOMPARE(ticks, 0);
        // The clock reaches 1.9, short of the fourth tick at 2.4.
        clock.advance(1.4); // 0.6, 1.2, 1.8
        QCOMPARE(ticks, 3);
        timer.stop();
        clock.advance(10);
        QCOMPARE(ticks, 3);
        QVERIFY(!timer.isRunning());
    }

    void workQueuedByWorkRunsInTheSameAdvance()
    {
        test::VirtualScheduler clock;
        QStringList ran;
        mainQueue::async(nullptr, [&] {
            ran << "outer";
            mainQueue::async(nullptr, [&] { ran << "inner"; });
        });
        // Idle means that work queued by running work is done too, so one call covers both levels.
        clock.runUntilIdle();
        QCOMPARE(ran, QStringList({"outer", "inner"}));
    }

    void backgroundWorkIsHeldUntilDrained()
    {
        test::VirtualScheduler clock;
        bool ran = false;
        Scheduler::current().runInBackground(QString(), [&] { ran = true; });
        clock.advance(5);
        QVERIFY(!ran);
        clock.drainBackground();
        QVERIFY(ran);
    }

    void backgroundResultsFollowTheirContext_data()
    {
        QTest::addColumn<QString>("context"); // "none", "alive", "gone before work", "gone before done"
        QTest::addColumn<bool>("workRuns");
        QTest::addColumn<bool>("doneRuns");
        QTest::newRow("no owner: both run") << "none" << true << true;
        QTest::newRow("living owner") << "alive" << true << true;
        QTest::newRow("owner gone before the work starts") << "gone before work" << false << false;
        QTest::newRow("owner gone before the result") << "gone before done" << true << false;
    }

    // The owner matters at two points: before the work starts and before its result is delivered.
    // Losing it in between lets the work finish but drops the 7, so result stays 0.
    void backgroundResultsFollowTheirContext()
    {
        QFETCH(QString, context);
        QFETCH(bool, workRuns);
        QFETCH(bool, doneRuns);
        test::VirtualScheduler clock;
        auto owner = std::make_unique<QObject>();
        bool worked = false;
        int result = 0;
        // With a null context there is no owner whose end could withdraw the work.
        QObject* const owned = context == QLatin1String("none") ? nullptr : owner.get();
        background::run(
            QString(), owned,
            [&] {
                worked = true;
                if (context == QLatin1String("gone before done"))
                    owner.reset(); // the owner dies while its work runs
                return 7;
            },
            [&](int value) { result = value; });
        if (context == QLatin1String("gone before work"))
            owner.reset();
        clock.drainBackground();
        QCOMPARE(worked, workRuns);
        QCOMPARE(result, doneRuns ? 7 : 0);
    }

    void eventLoopSchedulerRunsOnTheRealLoop()
    {
        // The production scheduler on real time: only short delays, waited for with QTRY.
        QStringList ran;
        auto second = DelayedTask::after(0.02, nullptr, [&] { ran << "second"; });
        mainQueue::async(nullptr, [&] { ran << "first"; });
        auto cancelled = DelayedTask::after(0.01, nullptr, [&] { ran << "cancelled"; });
        cancelled.cancel();
        int ticks = 0;
        auto timer = RepeatingTimer::every(0.005, nullptr, [&] { ++ticks; });
        // The cancelled task was due before second, so had it run, its name would be in the list
        // and this comparison would time out.
        QTRY_COMPARE(ran, QStringList({"first", "second"}));
        QTRY_VERIFY(ticks >= 2);
        timer.stop();
        const int stoppedAt = ticks;
        // Six periods of the 5 ms timer, long enough for a tick after stop() to show.
        QTest::qWait(30);
        QCOMPARE(ticks, stoppedAt);
    }
};

QUORVEL_TEST(SchedulingTest)
#include "tst_Scheduling.moc"
