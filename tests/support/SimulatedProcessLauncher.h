#pragma once

#include "platform/ProcessLauncher.h"
#include "support/SimulatedChildProcess.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorvel::test {

// Runs nothing. Records every run, start and detached launch; runs answer with `onRun` (by default an
// exit with status 0), starts hand out SimulatedChildProcess objects the test keeps driving. Not
// thread-safe: background work that runs programs is drained on the test thread.
class SimulatedProcessLauncher final : public platform::ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };
    struct Started {
        Launch launch;
        QPointer<SimulatedChildProcess> process; // null once the program has destroyed it
    };

    platform::ProcessOutcome run(const platform::ProcessRequest& request) override
    {
        runs.append(request);
        if (onRun)
            return onRun(request);
        platform::ProcessOutcome exitedCleanly;
        exitedCleanly.launched = true;
        return exitedCleanly;
    }
    platform::ProcessStart start(const QString& program, const QStringList& arguments) override
    {
        if (startFailure) {
            failedStarts.append({program, arguments});
            return platform::ProcessStart{nullptr, *startFailure};
        }
        auto process = std::make_unique<SimulatedChildProcess>();
        started.append({{program, arguments}, process.get()});
        return platform::ProcessStart{std::move(process), QString()};
    }
    bool launchDetached(const QString& program, const QStringList& arguments) override
    {
        detached.append({program, arguments});
        return detachedLaunches;
    }

    // The most recently started child, if the program still holds it.
    SimulatedChildProcess* lastStarted() const { return started.isEmpty() ? nullptr : started.last().process.data(); }

    std::function<platform::ProcessOutcome(const platform::ProcessRequest&)> onRun;
    std::optional<QString> startFailure; // set: every start fails with this error
    bool detachedLaunches = true;        // what launchDetached answers
    QList<platform::ProcessRequest> runs;
    QList<Started> started;
    QList<Launch> failedStarts;
    QList<Launch> detached;
};

} // namespace quorvel::test
