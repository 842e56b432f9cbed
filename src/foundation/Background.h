#pragma once

#include "foundation/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <type_traits>

namespace quorvel::background {

// Runs `work` off the main thread and hands its result to `done` on the main queue. With a `context`,
// work whose context is gone before it starts is dropped, and `done` runs only while the context
// lives; a null context means no owner to wait for, so both always run. `queueLabel` empty: the
// shared pool; named: a serial queue of that name.
template <typename Work, typename Done>
void run(const QString& queueLabel, QObject* context, Work work, Done done)
{
    // Built here, on the caller's thread, while `context` is known to be alive; the worker only reads it.
    const bool owned = context != nullptr;
    QPointer<QObject> guard(context);
    Scheduler::current().runInBackground(queueLabel, [owned, guard, work = std::move(work), done = std::move(done)]() mutable {
        if (owned && guard.isNull())
            return;
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            work();
            Scheduler::current().schedule(0, [owned, guard, done = std::move(done)]() mutable {
                if (!owned || guard)
                    done();
            });
        } else {
            auto result = std::make_shared<Result>(work());
            Scheduler::current().schedule(0, [owned, guard, result, done = std::move(done)]() mutable {
                if (!owned || guard)
                    done(std::move(*result));
            });
        }
    });
}

} // namespace quorvel::background
