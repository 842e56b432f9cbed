/*
 * Both calls end in the current scheduler's schedule(), with the work first wrapped by guardedBy
 * to tie it to its context.
 */
#include "foundation/MainQueue.h"

#include "foundation/ContextGuard.h"
#include "foundation/Scheduler.h"

namespace quorvel::mainQueue {

void after(double delaySeconds, QObject* context, std::function<void()> work)
{
    Scheduler::current().schedule(delaySeconds, guardedBy(context, std::move(work)));
}

void async(QObject* context, std::function<void()> work)
{
    after(0, context, std::move(work));
}

} // namespace quorvel::mainQueue
