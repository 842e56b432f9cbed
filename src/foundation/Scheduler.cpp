/*
 * Keeps the process-wide scheduler pointer in an atomic, so it can be read and swapped across
 * threads.
 */
#include "foundation/Scheduler.h"

#include "foundation/EventLoopScheduler.h"

#include <atomic>

namespace quorvel {

namespace {
std::atomic<Scheduler*> installed{nullptr};
} // namespace

Scheduler& Scheduler::current()
{
    if (Scheduler* s = installed.load(std::memory_order_acquire))
        return *s;
    // Built at the first call that finds nothing installed.
    static EventLoopScheduler eventLoop;
    return eventLoop;
}

void Scheduler::install(Scheduler* scheduler)
{
    installed.store(scheduler, std::memory_order_release);
}

void Scheduler::uninstall(Scheduler* scheduler)
{
    // Clears the pointer only while it still holds this scheduler, so a late uninstall leaves a
    // newer one in place.
    installed.compare_exchange_strong(scheduler, nullptr, std::memory_order_acq_rel);
}

} // namespace quorvel
