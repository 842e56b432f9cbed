#include "foundation/EventLoopScheduler.h"
#include "foundation/TimerThread.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

// Spins (yielding) until `done` holds or five seconds pass; true when it held.
template <typename Condition>
bool spinUntil(Condition done)
{
    const QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

// Real threads and real time, in intervals of a few milliseconds; every wait is for an event, bounded.
class TimerThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksRepeatOffTheMainThreadInDueOrder()
    {
        QSemaphore fastTicks;
        std::atomic<int> slowTicks{0};
        std::atomic<bool> onMainThread{false};
        QThread* const mainThread = QCoreApplication::instance()->thread();
        TimerThread timers; // after what its ticks use, so that it stops first
        auto fast = timers.repeat(2ms, [&] {
            onMainThread = onMainThread || QThread::currentThread() == mainThread;
            fastTicks.release();
        });
        auto slow = timers.repeat(1h, [&] { ++slowTicks; });
        QVERIFY(fastTicks.tryAcquire(5, 5000));
        QVERIFY(!onMainThread);
        QCOMPARE(slowTicks.load(), 0); // a far tick does not hold up or ride along with a near one
        QVERIFY(fast->isActive());
        fast->cancel();
        QVERIFY(!fast->isActive());
    }

    void cancellingWaitsForATickInProgressAndNoTickFollows()
    {
        QSemaphore entered;
        QSemaphore later;
        std::atomic<int> ticks{0};
        std::atomic<bool> tickRunning{false};
        std::atomic<bool> sawCancelBegin{true};
        std::atomic<Cancellable*> raw{nullptr};
        TimerThread timers;
        std::shared_ptr<Cancellable> handle = timers.repeat(1ms, [&] {
            if (ticks++ > 0)
                return;
            tickRunning = true;
            entered.release();
            // Stay in the tick until the cancel has begun, then a little longer, so that a cancel
            // that does not wait returns while this tick still runs.
            sawCancelBegin = spinUntil([&] { return raw && !raw.load()->isActive(); });
            for (int i = 0; i < 20000; ++i)
                std::this_thread::yield();
            tickRunning = false;
        });
        raw = handle.get();
        QVERIFY(entered.tryAcquire(1, 5000));
        std::atomic<bool> returnedDuringTick{true};
        std::thread canceller([&] {
            handle->cancel();
            returnedDuringTick = tickRunning.load();
        });
        canceller.join();
        QVERIFY(sawCancelBegin);
        QVERIFY(!returnedDuringTick);
        const int afterCancel = ticks;
        // More than a hundred of its intervals for a tick to come after the cancel: it must not.
        auto marker = timers.repeat(120ms, [&] { later.release(); });
        QVERIFY(later.tryAcquire(1, 5000));
        QCOMPARE(ticks.load(), afterCancel);
    }

    void aTickMayCancelItselfAndAddAnother()
    {
        QSemaphore added;
        std::shared_ptr<Cancellable> second;
        std::atomic<Cancellable*> first{nullptr};
        std::atomic<int> firstTicks{0};
        TimerThread timers;
        const std::shared_ptr<Cancellable> handle = timers.repeat(1ms, [&] {
            ++firstTicks;
            if (!spinUntil([&] { return first != nullptr; }))
                return;
            first.load()->cancel();
            if (!second)
                second = timers.repeat(1ms, [&] { added.release(); });
        });
        first = handle.get();
        QVERIFY(added.tryAcquire(3, 5000));
        QCOMPARE(firstTicks.load(), 1);
        QVERIFY(!handle->isActive());
    }

    void handlesOutliveTheirTimerThreadInert()
    {
        std::atomic<int> ticks{0};
        std::shared_ptr<Cancellable> handle;
        QSemaphore ticked;
        {
            EventLoopScheduler scheduler;
            handle = scheduler.repeatOffMainThread(0.001, [&] {
                ++ticks;
                ticked.release();
            });
            QVERIFY(ticked.tryAcquire(2, 5000));
        }
        const int atExit = ticks;
        QVERIFY(!handle->isActive());
        handle->cancel();
        QCOMPARE(ticks.load(), atExit);
    }
};

QUORVEL_TEST(TimerThreadTest)
#include "tst_TimerThread.moc"
