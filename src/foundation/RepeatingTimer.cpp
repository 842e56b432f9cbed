/*
 * Keeps the current scheduler's repeating work in a move-only handle that cancels it through
 * `stop()` when reassigned or destroyed.
 */
#include "foundation/RepeatingTimer.h"

#include "foundation/ContextGuard.h"
#include "foundation/Scheduler.h"

namespace quorvel {

RepeatingTimer& RepeatingTimer::operator=(RepeatingTimer&& other) noexcept
{
    if (this != &other) {
        // Overwriting the pointer alone would leave an off-main tick running, since the timer
        // thread holds its own reference.
        stop();
        timer_ = std::move(other.timer_);
    }
    return *this;
}

RepeatingTimer::~RepeatingTimer()
{
    stop();
}

RepeatingTimer RepeatingTimer::every(double intervalSeconds, QObject* context, std::function<void()> tick)
{
    return RepeatingTimer(Scheduler::current().repeat(intervalSeconds, guardedBy(context, std::move(tick))));
}

RepeatingTimer RepeatingTimer::offMainThread(double intervalSeconds, std::function<void()> tick)
{
    return RepeatingTimer(Scheduler::current().repeatOffMainThread(intervalSeconds, std::move(tick)));
}

void RepeatingTimer::stop()
{
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
}

bool RepeatingTimer::isRunning() const
{
    // A default-constructed, stopped or moved-from handle holds null and reads as not running.
    return timer_ && timer_->isActive();
}

} // namespace quorvel
