#pragma once

#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>

namespace quorvel::background {

// Runs `work` off the main thread and hands its result to `done` on the main queue, unless `context`
// is gone by then. `queueLabel` empty: the shared pool; named: a serial queue of that name.
template <typename Work, typename Done>
void run(const QString& queueLabel, QObject* context, Work work, Done done)
{
    QPointer<QObject> guard(context);
    Scheduler::current().runInBackground(queueLabel, [guard, work = std::move(work), done = std::move(done)]() mutable {
        using Result = std::invoke_result_t<Work&>;
        if constexpr (std::is_void_v<Result>) {
            work();
            mainQueue::async(guard.data(), [guard, done = std::move(done)]() mutable {
                if (guard)
                    done();
            });
        } else {
            auto result = std::make_shared<Result>(work());
            mainQueue::async(guard.data(), [guard, result, done = std::move(done)]() mutable {
                if (guard)
                    done(std::move(*result));
            });
        }
    });
}

} // namespace quorvel::background
