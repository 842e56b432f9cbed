#pragma once

#include "platform/ChildProcess.h"

#include <QStringList>

class QProcess;

namespace quorvel::platform::linux_backend {

// A QProcess whose standard output is forwarded chunk by chunk; standard error goes to the null
// device. A child still running when this object dies is terminated and reaped in the background
// (killed if it ignores the request), so neither a zombie nor a blocked main thread is left behind;
// while no event loop runs (after it has ended) it is waited for briefly in place.
class QtChildProcess final : public ChildProcess {
    Q_OBJECT
public:
    QtChildProcess();
    ~QtChildProcess() override;

    // Launches and waits until the child runs; false with `error` set when it cannot be launched.
    bool start(const QString& program, const QStringList& arguments, QString* error);

    void terminate() override;
    bool isRunning() const override;

private:
    void releaseRunningChild();
    void endBeforeExit();

    QProcess* process_;
};

} // namespace quorvel::platform::linux_backend
