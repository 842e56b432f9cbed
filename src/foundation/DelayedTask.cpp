#include "foundation/DelayedTask.h"

#include "foundation/Scheduler.h"

#include <QPointer>

namespace quorvel {

DelayedTask& DelayedTask::operator=(DelayedTask&& other) noexcept
{
    if (this != &other) {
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
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    return DelayedTask(Scheduler::current().schedule(delaySeconds, [guard, hasContext, work = std::move(work)] {
        if (hasContext && !guard)
            return;
        work();
    }));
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
