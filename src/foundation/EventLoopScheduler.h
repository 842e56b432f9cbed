#pragma once

#include "foundation/Scheduler.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

class QThreadPool;

namespace quorvel {

// Production scheduler: main-thread work rides the Qt event loop, background work a thread pool.
class EventLoopScheduler final : public Scheduler {
public:
    EventLoopScheduler();
    ~EventLoopScheduler() override;

    QDateTime now() const override;
    double uptime() const override;
    std::shared_ptr<Cancellable> schedule(double delaySeconds, std::function<void()> work) override;
    std::shared_ptr<Cancellable> repeat(double intervalSeconds, std::function<void()> work) override;
    void runInBackground(const QString& queueLabel, std::function<void()> work) override;

private:
    QThreadPool* serialQueue(const QString& label);

    QElapsedTimer monotonic_;
    QMutex queuesLock_;
    QHash<QString, QThreadPool*> serialQueues_;
};

} // namespace quorvel
