#pragma once

#include "platform/ProcessLauncher.h"

#include <memory>
#include <mutex>
#include <optional>

namespace quorvel::platform {

// A hold on a process launcher for work off the main thread. The backend scope withdraws it before
// the launcher goes and waits for a run under way to end, so work still running at exit (a check
// that was started just before a quit) finds no launcher rather than a destroyed one.
class ProcessLauncherLease {
public:
    // A lease on the installed launcher, withdrawn as the backend scope ends. Main thread.
    static std::shared_ptr<ProcessLauncherLease> onInstalled();

    explicit ProcessLauncherLease(ProcessLauncher& launcher) : launcher_(&launcher), mainThreadLauncher_(launcher) {}

    // The run's outcome; absent once the lease is withdrawn. Any thread.
    std::optional<ProcessOutcome> run(const ProcessRequest& request);
    void withdraw();

    // For the main thread, where nothing runs after the backends are gone.
    ProcessLauncher& launcher() const { return mainThreadLauncher_; }

private:
    std::mutex mutex_;
    ProcessLauncher* launcher_;
    ProcessLauncher& mainThreadLauncher_;
};

} // namespace quorvel::platform
