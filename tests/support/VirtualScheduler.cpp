/*
 * Holds timed entries in one ordered queue and background work in a separate first-in-first-out
 * list, and runs both only on the thread that calls advance or drainBackground. A delay becomes an
 * absolute due time on the elapsed-seconds clock when the entry is queued. Advancing takes entries
 * off the front up to a target and moves the clock to each due time before its work runs.
 * Cancelling only marks an entry, so whoever walks the queue has to skip the marked ones.
 */
#include "support/VirtualScheduler.h"

#include <QTimeZone>

#include <algorithm>

namespace quorvel::test {

struct VirtualScheduler::Entry final : Cancellable {
    double due = 0;
    double interval = 0; // > 0: repeating
    bool offMainThread = false;
    std::function<void()> work;
    bool cancelled = false;
    bool finished = false;

    void cancel() override { cancelled = true; }
    bool isActive() const override { return !cancelled && !finished; }
};

VirtualScheduler::VirtualScheduler()
    : origin_(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::systemTimeZone()))
{
    Scheduler::install(this);
}

VirtualScheduler::~VirtualScheduler()
{
    Scheduler::install(nullptr);
}

QDateTime VirtualScheduler::now() const
{
    return origin_.addMSecs(static_cast<qint64>(elapsed_ * 1000.0));
}

double VirtualScheduler::uptime() const
{
    return elapsed_;
}

void VirtualScheduler::setNow(const QDateTime& now)
{
    // Moves the origin, not the elapsed time, so now() gives the new date while uptime and the due
    // times already queued stay as they were.
    origin_ = now.addMSecs(-static_cast<qint64>(elapsed_ * 1000.0));
}

void VirtualScheduler::enqueue(const std::shared_ptr<Entry>& entry)
{
    // The key holds a copy of the due time, so a changed entry has to be queued again; the
    // sequence number settles ties.
    queue_.emplace(std::make_pair(entry->due, sequence_++), entry);
}

std::shared_ptr<Cancellable> VirtualScheduler::schedule(double delaySeconds, std::function<void()> work)
{
    auto entry = std::make_shared<Entry>();
    entry->due = elapsed_ + std::max(0.0, delaySeconds);
    entry->work = std::move(work);
    enqueue(entry);
    return entry;
}

std::shared_ptr<Cancellable> VirtualScheduler::repeat(double intervalSeconds, std::function<void()> work)
{
    auto entry = std::make_shared<Entry>();
    // The floor keeps a zero interval from reading as a one-shot entry, and lets the clock
    // progress on each tick.
    entry->interval = std::max(1e-6, intervalSeconds);
    entry->due = elapsed_ + entry->interval;
    entry->work = std::move(work);
    enqueue(entry);
    return entry;
}

std::shared_ptr<Cancellable> VirtualScheduler::repeatOffMainThread(double intervalSeconds, std::function<void()> work)
{
    auto entry = std::static_pointer_cast<Entry>(repeat(intervalSeconds, std::move(work)));
    entry->offMainThread = true;
    return entry;
}

void VirtualScheduler::runInBackground(const QString&, std::function<void()> work)
{
    background_.push_back(std::move(work));
}

void VirtualScheduler::advance(double seconds)
{
    const double target = elapsed_ + std::max(0.0, seconds);
    while (!queue_.empty()) {
        auto first = queue_.begin();
        // The tolerance absorbs rounding: ten advances of 0.1 sum to just under 1, yet must run an
        // entry due at 1.
        if (first->first.first > target + 1e-9)
            break;
        std::shared_ptr<Entry> entry = first->second;
        queue_.erase(first);
        if (entry->cancelled)
            continue;
        elapsed_ = std::max(elapsed_, entry->due);
        if (entry->interval > 0) {
            // Requeued before its work runs, so work that cancels its own timer stops the next
            // tick. Counting from the due time avoids drift: an interval of 0.4 ticks at 0.4 and
            // 0.8 within advance(1).
            entry->due += entry->interval;
            enqueue(entry);
        } else {
            entry->finished = true;
        }
        inOffMainThreadTick_ = entry->offMainThread;
        entry->work();
        inOffMainThreadTick_ = false;
    }
    elapsed_ = target;
}

void VirtualScheduler::drainBackground()
{
    while (!background_.empty()) {
        auto work = std::move(background_.front());
        background_.pop_front();
        work();
    }
    runUntilIdle();
}

int VirtualScheduler::pendingCount() const
{
    int count = 0;
    for (const auto& [key, entry] : queue_)
        count += entry->cancelled ? 0 : 1;
    return count;
}

QList<double> VirtualScheduler::repeatingIntervals() const
{
    QList<double> intervals;
    for (const auto& [key, entry] : queue_)
        if (!entry->cancelled && entry->interval > 0)
            intervals.append(entry->interval);
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

double VirtualScheduler::nextDueIn() const
{
    for (const auto& [key, entry] : queue_)
        if (!entry->cancelled)
            return entry->due - elapsed_;
    return -1;
}

} // namespace quorvel::test
