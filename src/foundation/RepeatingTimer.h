#pragma once

#include "foundation/Cancellable.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorvel {

// A timer that repeats until stopped; it stops when the handle is destroyed.
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    RepeatingTimer(RepeatingTimer&&) noexcept = default;
    RepeatingTimer& operator=(RepeatingTimer&& other) noexcept;
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;
    ~RepeatingTimer();

    // Fires `tick` every `intervalSeconds` (first after one interval) while `context` lives.
    static RepeatingTimer every(double intervalSeconds, QObject* context, std::function<void()> tick);
    // Fires `tick` every `intervalSeconds` on the scheduler's timer thread instead (see
    // `Scheduler::repeatOffMainThread`). Stopping or destroying the handle waits for a tick in
    // progress, so the tick may use whatever outlives the handle.
    static RepeatingTimer offMainThread(double intervalSeconds, std::function<void()> tick);

    void stop();
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

private:
    explicit RepeatingTimer(std::shared_ptr<Cancellable> timer) : timer_(std::move(timer)) {}
    std::shared_ptr<Cancellable> timer_;
};

} // namespace quorvel
