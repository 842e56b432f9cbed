#include "foundation/TimerThread.h"

#include <pthread.h>
#include <semaphore.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

namespace quorvel {

using Clock = std::chrono::steady_clock; // CLOCK_MONOTONIC, which the wait below is given

struct TimerThread::State {
    // Held while a tick runs, so that cancelling from another thread waits for it; recursive, so
    // that a tick may add or cancel ticks itself.
    std::recursive_mutex mutex;
    std::vector<std::shared_ptr<Tick>> ticks;
    bool stopping = false;
    // Posted when the ticks change. A semaphore's timed wait is one futex call, where a condition
    // variable's also wakes its mutex on every timeout: a few microseconds a tick.
    sem_t changed;

    State() { sem_init(&changed, 0, 0); }
    ~State() { sem_destroy(&changed); }
    void announce() { sem_post(&changed); }
};

class TimerThread::Tick final : public Cancellable {
public:
    Tick(std::weak_ptr<State> state, std::chrono::nanoseconds interval, std::function<void()> work)
        : state_(std::move(state)), interval_(interval), due_(Clock::now() + interval), work_(std::move(work)) {}

    void cancel() override
    {
        cancelled_.store(true);
        const std::shared_ptr<State> state = state_.lock();
        if (!state)
            return;
        {
            std::lock_guard lock(state->mutex);
            std::erase_if(state->ticks, [this](const std::shared_ptr<Tick>& tick) { return tick.get() == this; });
        }
        state->announce();
    }

    // Inactive once cancelled or once its timer thread is gone.
    bool isActive() const override { return !cancelled_.load() && !state_.expired(); }

    Clock::time_point due() const { return due_; }

    // Runs the work and moves the due time one interval on (to now when the tick is late); on the
    // timer thread, under the state's lock.
    void fire(Clock::time_point now)
    {
        due_ = std::max(due_ + interval_, now);
        work_();
    }

private:
    const std::weak_ptr<State> state_;
    const std::chrono::nanoseconds interval_;
    Clock::time_point due_;
    std::function<void()> work_;
    std::atomic<bool> cancelled_{false};
};

namespace {

timespec monotonicTimespec(Clock::time_point time)
{
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

} // namespace

TimerThread::TimerThread() : state_(std::make_shared<State>()), thread_(&TimerThread::run, state_)
{
    pthread_setname_np(thread_.native_handle(), "timer");
}

TimerThread::~TimerThread()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        state_->ticks.clear();
    }
    state_->announce();
    thread_.join();
}

std::shared_ptr<Cancellable> TimerThread::repeat(std::chrono::nanoseconds interval, std::function<void()> work)
{
    auto tick = std::make_shared<Tick>(state_, std::max(interval, std::chrono::nanoseconds(1)), std::move(work));
    {
        std::lock_guard lock(state_->mutex);
        state_->ticks.push_back(tick);
    }
    state_->announce();
    return tick;
}

void TimerThread::run(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (!state->stopping) {
        std::shared_ptr<Tick> next;
        if (!state->ticks.empty())
            next = *std::min_element(state->ticks.begin(), state->ticks.end(),
                                     [](const auto& a, const auto& b) { return a->due() < b->due(); });
        const Clock::time_point now = Clock::now();
        if (next && next->due() <= now) {
            next->fire(now);
            continue;
        }
        const std::optional<timespec> until = next ? std::optional(monotonicTimespec(next->due())) : std::nullopt;
        next.reset();
        lock.unlock();
        // Woken by the due time, a change of the ticks or a signal alike: the loop looks again.
        if (until)
            sem_clockwait(&state->changed, CLOCK_MONOTONIC, &*until);
        else
            sem_wait(&state->changed);
        lock.lock();
    }
}

} // namespace quorvel
