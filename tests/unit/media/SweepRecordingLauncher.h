#pragma once

#include "platform/linux/QProcessLauncher.h"

#include <QList>
#include <QStringList>

namespace quorvel::test {

// Real child processes, except that the orphan sweep and the fire-and-forget launches are only
// recorded: a real pkill would end every adapter stand-in on the machine, other test runs' included.
class SweepRecordingLauncher final : public platform::ProcessLauncher {
public:
    struct Launch {
        QString program;
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };

    platform::ProcessOutcome run(const platform::ProcessRequest& request) override
    {
        if (request.program == QLatin1String("/usr/bin/pkill")) {
            sweeps.append({request.program, request.arguments});
            platform::ProcessOutcome nothingFound;
            nothingFound.launched = true;
            nothingFound.exitStatus = 1;
            return nothingFound;
        }
        return real.run(request);
    }
    platform::ProcessStart start(const QString& program, const QStringList& arguments) override
    {
        starts.append({program, arguments});
        return real.start(program, arguments);
    }
    bool launchDetached(const QString& program, const QStringList& arguments) override
    {
        detached.append({program, arguments});
        return true;
    }

    platform::linux_backend::QProcessLauncher real;
    QList<Launch> sweeps;
    QList<Launch> starts;
    QList<Launch> detached;
};

} // namespace quorvel::test
