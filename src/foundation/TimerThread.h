#pragma once

#include "foundation/Cancellable.h"

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace quorvel {

// Repeating ticks served by one thread of their own. A wake-up of the main loop costs about twice
// what a bare thread's does (its poll set, its sources, its timer list), so a frequent check that
// nearly always finds nothing ticks here and hands what it finds to the main queue.
class TimerThread {
public:
    TimerThread();
    // Stops the thread once a tick in progress has returned; ticks still held are never run again.
    ~TimerThread();
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

    // Runs `work` on this thread every `interval` (first after one interval) until the handle is
    // cancelled. Cancelling from another thread waits for a tick in progress, so once it returns
    // the work no longer runs. A tick that falls behind is not caught up in a burst. The work must
    // be brief: adding and cancelling ticks wait for it.
    std::shared_ptr<Cancellable> repeat(std::chrono::nanoseconds interval, std::function<void()> work);

private:
    struct State;
    class Tick;
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace quorvel
