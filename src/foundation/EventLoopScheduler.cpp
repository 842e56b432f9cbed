#include "foundation/EventLoopScheduler.h"

#include <QCoreApplication>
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
        // The timer holds the task weakly: dropping the last handle of a repeating timer stops it.
        std::weak_ptr<TimerTask> weak = shared_from_this();
        QObject::connect(timer_, &QTimer::timeout, timer_, [weak] {
            if (auto self = weak.lock())
                self->fire();
        });
        timer_->start(ms_);
        if (!repeating_)
            keepAlive_ = shared_from_this();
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
        if (!repeating_)
            keepAlive_.reset();
    }

    void stopTimer()
    {
        if (timer_) {
            timer_->stop();
            timer_->deleteLater();
            timer_ = nullptr;
        }
        keepAlive_.reset();
    }

    const int ms_;
    const bool repeating_;
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    QPointer<QTimer> timer_;
    std::shared_ptr<TimerTask> keepAlive_; // a one-shot lives until it runs even without a handle
};

} // namespace

EventLoopScheduler::EventLoopScheduler()
{
    monotonic_.start();
}

EventLoopScheduler::~EventLoopScheduler()
{
    for (QThreadPool* pool : std::as_const(serialQueues_)) {
        pool->waitForDone();
        delete pool;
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

void EventLoopScheduler::runInBackground(const QString& queueLabel, std::function<void()> work)
{
    QThreadPool* pool = queueLabel.isEmpty() ? QThreadPool::globalInstance() : serialQueue(queueLabel);
    pool->start(std::move(work));
}

QThreadPool* EventLoopScheduler::serialQueue(const QString& label)
{
    QMutexLocker lock(&queuesLock_);
    QThreadPool*& pool = serialQueues_[label];
    if (!pool) {
        pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setObjectName(label);
    }
    return pool;
}

} // namespace quorvel
