/*
 * Wraps a scheduler's task in a move-only handle; a default-made, moved-from or cancelled handle
 * holds no task, and cancelling it does nothing.
 */
#include "foundation/DelayedTask.h"

#include "foundation/ContextGuard.h"
#include "foundation/Scheduler.h"

namespace quorvel {

DelayedTask& DelayedTask::operator=(DelayedTask&& other) noexcept
{
    if (this != &other) {
        // Dropping the old pointer alone would not stop its work, since a scheduled one-shot can
        // outlive its handle.
        cancel();
        task_ = std::move(other.task_);
    }
    return *this;
}

DelayedTask::~DelayedTask()
{
    cancel();
}

DelayedTask DelayedTask::after(double delaySeconds, QObject* context, std::function<void()> work)
{
    return DelayedTask(Scheduler::current().schedule(delaySeconds, guardedBy(context, std::move(work))));
}

void DelayedTask::cancel()
{
    if (task_) {
        task_->cancel();
        task_.reset();
    }
}

bool DelayedTask::isPending() const
{
    return task_ && task_->isActive();
}

} // namespace quorvel
