#include "foundation/MainQueue.h"

#include "foundation/Scheduler.h"

#include <QPointer>

namespace quorvel::mainQueue {

void after(double delaySeconds, QObject* context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    Scheduler::current().schedule(delaySeconds, [guard, hasContext, work = std::move(work)] {
        if (hasContext && !guard)
            return;
        work();
    });
}

void async(QObject* context, std::function<void()> work)
{
    after(0, context, std::move(work));
}

} // namespace quorvel::mainQueue
