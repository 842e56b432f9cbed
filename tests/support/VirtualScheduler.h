#pragma once

#include "foundation/Scheduler.h"

#include <QDateTime>
#include <QList>

#include <deque>
#include <map>
#include <memory>

namespace quorvel::test {

// A scheduler on virtual time. Nothing runs until the test advances the clock or drains the queues;
// installs itself on construction and restores the event-loop scheduler on destruction.
//
//     VirtualScheduler clock;
//     model.hoverChanged(false);
//     clock.advance(0.25);   // the hover-end task runs here
class VirtualScheduler final : public Scheduler {
public:
    VirtualScheduler();
    ~VirtualScheduler() override;

    QDateTime now() const override;
    double uptime() const override;
    std::shared_ptr<Cancellable> schedule(double delaySeconds, std::function<void()> work) override;
    std::shared_ptr<Cancellable> repeat(double intervalSeconds, std::function<void()> work) override;
    // Like `repeat`: the ticks run on the calling thread while the clock advances, and while one
    // runs `inOffMainThreadTick()` says so, for fakes that check what such a tick touches.
    std::shared_ptr<Cancellable> repeatOffMainThread(double intervalSeconds, std::function<void()> work) override;
    void runInBackground(const QString& queueLabel, std::function<void()> work) override;

    // Moves time forward by `seconds`, running every task that falls due, in due order (ties in the
    // order they were scheduled), with `now()` at each task's due time.
    void advance(double seconds);
    // Runs the main-queue work that is due now (including work that work queues for now).
    void runUntilIdle() { advance(0); }
    // Runs queued background work (one item at a time, on the calling thread), then due main work.
    void drainBackground();

    void setNow(const QDateTime& now);
    bool inOffMainThreadTick() const { return inOffMainThreadTick_; }
    int pendingCount() const;
    // The intervals of the repeating timers still running, shortest first.
    QList<double> repeatingIntervals() const;
    int backgroundCount() const { return static_cast<int>(background_.size()); }
    // Seconds until the next pending task, or -1 when none is pending.
    double nextDueIn() const;

private:
    struct Entry;
    void enqueue(const std::shared_ptr<Entry>& entry);

    double elapsed_ = 0;
    bool inOffMainThreadTick_ = false;
    QDateTime origin_;
    unsigned long long sequence_ = 0;
    std::multimap<std::pair<double, unsigned long long>, std::shared_ptr<Entry>> queue_;
    std::deque<std::function<void()>> background_;
};

} // namespace quorvel::test
