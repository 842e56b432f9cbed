#pragma once

#include <QObject>

#include <functional>

namespace quorvel::mainQueue {

// Runs `work` in a later turn of the main queue (never synchronously), unless `context` is gone.
// Callable from any thread.
void async(QObject* context, std::function<void()> work);

// Fire-and-forget delayed work on the main queue, dropped if `context` is gone by then.
void after(double delaySeconds, QObject* context, std::function<void()> work);

} // namespace quorvel::mainQueue
