#pragma once

#include "foundation/Cancellable.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorvel {

// An owned, cancellable piece of main-thread work that runs once after a delay. Destroying or
// replacing the handle cancels the work, so an owner's pending tasks die with it.
class DelayedTask {
public:
    DelayedTask() = default;
    DelayedTask(DelayedTask&&) noexcept = default;
    DelayedTask& operator=(DelayedTask&& other) noexcept;
    DelayedTask(const DelayedTask&) = delete;
    DelayedTask& operator=(const DelayedTask&) = delete;
    ~DelayedTask();

    // Runs `work` `delaySeconds` from now unless `context` is gone by then.
    static DelayedTask after(double delaySeconds, QObject* context, std::function<void()> work);

    void cancel();
    // True while the work is scheduled and has neither run nor been cancelled.
    bool isPending() const;
    explicit operator bool() const { return isPending(); }

private:
    explicit DelayedTask(std::shared_ptr<Cancellable> task) : task_(std::move(task)) {}
    std::shared_ptr<Cancellable> task_;
};

} // namespace quorvel
