/*
 * Offers three launches: run() blocks until the child ends, start() hands back an owned child
 * object, launchDetached() keeps no handle to the process.
 */
#pragma once

#include "platform/ProcessLauncher.h"

namespace quorvel::platform::linux_backend {

// Child processes through QProcess.
class QProcessLauncher final : public ProcessLauncher {
public:
    ProcessOutcome run(const ProcessRequest& request) override;
    ProcessStart start(const QString& program, const QStringList& arguments) override;
    bool launchDetached(const QString& program, const QStringList& arguments) override;
};

} // namespace quorvel::platform::linux_backend
