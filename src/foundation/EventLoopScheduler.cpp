#include "foundation/EventLoopScheduler.h"

#include "foundation/LogCategories.h"
#include "foundation/TimerThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <cmath>

namespace quorvel {

namespace {

// Short delays are user-visible (hover exit, click-area trail), so they get a precise timer; long ones
// may be coalesced by the system to save wake-ups.
constexpr int kPreciseBelowMs = 2000;

int toMilliseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), 2147483647.0));
}

// Runs `fn` on the main thread in a later turn of its event loop.
void postToMain(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

class TimerTask final : public Cancellable, public std::enable_shared_from_this<TimerTask> {
public:
    TimerTask(int ms, bool repeating, std::function<void()> work)
        : ms_(ms), repeating_(repeating), work_(std::move(work)) {}

    ~TimerTask() override
    {
        if (timer_)
            timer_->deleteLater();
    }

    void arm()
    {
        auto self = shared_from_this();
        postToMain([self] { self->startOnMain(); });
    }

    void cancel() override
    {
        cancelled_.store(true);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        if (QThread::currentThread() == app->thread())
            stopTimer();
        else
            postToMain([self = shared_from_this()] { self->stopTimer(); });
    }

    bool isActive() const override { return !cancelled_.load() && !finished_.load(); }

private:
    void startOnMain()
    {
        if (cancelled_.load())
            return;
        if (ms_ == 0 && !repeating_) {
            fire();
            return;
        }
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setSingleShot(!repeating_);
        timer_->setTimerType(ms_ < kPreciseBelowMs ? Qt::PreciseTimer : Qt::CoarseTimer);
        // A repeating timer holds its task weakly: dropping the last handle stops it. A one-shot
        // lives until it runs even without a handle, owned by its timer's connection, so it goes
        // with the timer (at the latest with the application object) instead of keeping itself.
        if (repeating_) {
            std::weak_ptr<TimerTask> weak = shared_from_this();
            QObject::connect(timer_, &QTimer::timeout, timer_, [weak] {
                if (auto self = weak.lock())
                    self->fire();
            });
        } else {
            QObject::connect(timer_, &QTimer::timeout, timer_, [self = shared_from_this()] { self->fire(); });
        }
        timer_->start(ms_);
    }

    void fire()
    {
        if (cancelled_.load())
            return;
        if (!repeating_) {
            finished_.store(true);
            stopTimer();
        }
        auto self = shared_from_this(); // work may drop the last outside handle
        work_();
    }

    void stopTimer()
    {
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
            timer_ = nullptr;
        }
    }

    const int ms_;
    const bool repeating_;
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    QPointer<QTimer> timer_;
};

} // namespace

EventLoopScheduler::EventLoopScheduler(double shutdownBound)
    : shutdownBound_(shutdownBound)
{
    monotonic_.start();
}

EventLoopScheduler::~EventLoopScheduler()
{
    Scheduler::uninstall(this);
    shutDown();
}

void EventLoopScheduler::shutDown()
{
    QList<QThreadPool*> pools;
    {
        QMutexLocker lock(&poolsLock_);
        shutDown_ = true;
        pools = serialQueues_.values();
        if (concurrent_)
            pools.append(concurrent_);
        serialQueues_.clear();
        concurrent_ = nullptr;
    }
    for (QThreadPool* pool : std::as_const(pools))
        pool->clear();
    QDeadlineTimer deadline(static_cast<qint64>(shutdownBound_ * 1000.0));
    for (QThreadPool* pool : std::as_const(pools)) {
        if (pool->waitForDone(static_cast<int>(deadline.remainingTime()))) {
            delete pool;
        } else {
            // Deleting a busy pool would wait for it without end.
            qCWarning(lcFoundation) << "background work" << pool->objectName() << "still running at exit; left behind";
        }
    }
}

QDateTime EventLoopScheduler::now() const
{
    return QDateTime::currentDateTime();
}

double EventLoopScheduler::uptime() const
{
    return static_cast<double>(monotonic_.nsecsElapsed()) / 1e9;
}

std::shared_ptr<Cancellable> EventLoopScheduler::schedule(double delaySeconds, std::function<void()> work)
{
    auto task = std::make_shared<TimerTask>(toMilliseconds(delaySeconds), false, std::move(work));
    task->arm();
    return task;
}

std::shared_ptr<Cancellable> EventLoopScheduler::repeat(double intervalSeconds, std::function<void()> work)
{
    auto task = std::make_shared<TimerTask>(std::max(1, toMilliseconds(intervalSeconds)), true, std::move(work));
    task->arm();
    return task;
}

std::shared_ptr<Cancellable> EventLoopScheduler::repeatOffMainThread(double intervalSeconds, std::function<void()> work)
{
    QMutexLocker lock(&timerThreadLock_);
    if (!timerThread_)
        timerThread_ = std::make_unique<TimerThread>();
    const auto interval = std::chrono::duration<double>(std::max(1e-3, intervalSeconds));
    return timerThread_->repeat(std::chrono::duration_cast<std::chrono::nanoseconds>(interval), std::move(work));
}

void EventLoopScheduler::runInBackground(const QString& queueLabel, std::function<void()> work)
{
    QMutexLocker lock(&poolsLock_);
    if (QThreadPool* target = pool(queueLabel))
        target->start(std::move(work));
}

// Null once shut down: work asked for while quitting is dropped like queued work.
QThreadPool* EventLoopScheduler::pool(const QString& label)
{
    if (shutDown_)
        return nullptr;
    if (label.isEmpty()) {
        if (!concurrent_) {
            concurrent_ = new QThreadPool;
            concurrent_->setObjectName(QStringLiteral("concurrent"));
        }
        return concurrent_;
    }
    QThreadPool*& queue = serialQueues_[label];
    if (!queue) {
        queue = new QThreadPool;
        queue->setMaxThreadCount(1);
        queue->setObjectName(label);
    }
    return queue;
}

} // namespace quorvel
