#pragma once

#include "foundation/Cancellable.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

// The one seam for time and deferred work. Production runs it on the Qt event loop; tests install a
// virtual clock and advance it, so every delay in the program is deterministic under test.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Wall-clock "now" (dates of events, deadlines, the last update check).
    virtual QDateTime now() const = 0;
    // Monotonic seconds since an arbitrary origin, for measuring intervals.
    virtual double uptime() const = 0;

    // Runs `work` on the main thread `delaySeconds` from now (0: a later turn of the main queue).
    // Callable from any thread.
    virtual std::shared_ptr<Cancellable> schedule(double delaySeconds, std::function<void()> work) = 0;

    // Runs `work` on the main thread every `intervalSeconds` until cancelled.
    virtual std::shared_ptr<Cancellable> repeat(double intervalSeconds, std::function<void()> work) = 0;

    // Runs `work` every `intervalSeconds` until cancelled, but off the main thread: for a frequent
    // check that nearly always finds nothing and hands what it finds to the main queue, so that an
    // idle tick does not wake the main loop. `work` must be brief and safe on any thread. Cancelling
    // waits for a tick in progress, so once it returns the work no longer runs.
    virtual std::shared_ptr<Cancellable> repeatOffMainThread(double intervalSeconds, std::function<void()> work) = 0;

    // Runs `work` off the main thread. An empty queue label means the shared concurrent pool; a named
    // queue runs its items one at a time in order.
    virtual void runInBackground(const QString& queueLabel, std::function<void()> work) = 0;

    // The process-wide scheduler: the one installed (`main` installs its own, tests a virtual one),
    // else a process-lifetime event-loop scheduler.
    static Scheduler& current();
    // Installs `scheduler` (not owned) as the current one; nullptr restores the fallback.
    static void install(Scheduler* scheduler);
    // Restores the fallback if `scheduler` is the current one (a scheduler going away).
    static void uninstall(Scheduler* scheduler);
};

} // namespace quorvel
