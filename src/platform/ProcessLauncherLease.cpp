/*
 * One mutex covers both the launcher pointer and the whole blocking run, so runs on a lease go one
 * at a time and withdraw() takes effect only between them.
 */
#include "platform/ProcessLauncherLease.h"

#include "platform/BackendScope.h"
#include "platform/Platform.h"

namespace quorvel::platform {

std::shared_ptr<ProcessLauncherLease> ProcessLauncherLease::onInstalled()
{
    auto lease = std::make_shared<ProcessLauncherLease>(get<ProcessLauncher>());
    // Weak, so the registered callback does not keep a lease alive that its users have dropped.
    BackendScope::releaseBeforeBackends([weak = std::weak_ptr<ProcessLauncherLease>(lease)] {
        if (const auto held = weak.lock())
            held->withdraw();
    });
    return lease;
}

std::optional<ProcessOutcome> ProcessLauncherLease::run(const ProcessRequest& request)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!launcher_)
        return std::nullopt;
    return launcher_->run(request);
}

void ProcessLauncherLease::withdraw()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    launcher_ = nullptr;
}

} // namespace quorvel::platform
