#pragma once

#include "foundation/Scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

#include <memory>

class QThreadPool;

namespace quorvel {

class TimerThread;

// Production scheduler: main-thread work rides the Qt event loop, background work its own thread
// pools, and ticks kept off the main thread share one `TimerThread`. `main` keeps one in its scope,
// next to the backends, and it goes before the application object: queued background work is
// dropped, running work is waited for up to `shutdownBound` seconds. A pool whose work is still
// running after that is left to the process's exit rather than holding the quit.
class EventLoopScheduler final : public Scheduler {
public:
    static constexpr double defaultShutdownBound = 0.8;

    explicit EventLoopScheduler(double shutdownBound = defaultShutdownBound);
    ~EventLoopScheduler() override;
    EventLoopScheduler(const EventLoopScheduler&) = delete;
    EventLoopScheduler& operator=(const EventLoopScheduler&) = delete;

    QDateTime now() const override;
    double uptime() const override;
    std::shared_ptr<Cancellable> schedule(double delaySeconds, std::function<void()> work) override;
    std::shared_ptr<Cancellable> repeat(double intervalSeconds, std::function<void()> work) override;
    std::shared_ptr<Cancellable> repeatOffMainThread(double intervalSeconds, std::function<void()> work) override;
    void runInBackground(const QString& queueLabel, std::function<void()> work) override;

private:
    QThreadPool* pool(const QString& label);
    void shutDown();

    const double shutdownBound_;
    QElapsedTimer monotonic_;
    QMutex poolsLock_;
    QThreadPool* concurrent_ = nullptr;
    QHash<QString, QThreadPool*> serialQueues_;
    bool shutDown_ = false;
    QMutex timerThreadLock_;
    std::unique_ptr<TimerThread> timerThread_; // started by the first tick that asks for it
};

} // namespace quorvel
