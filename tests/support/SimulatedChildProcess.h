#pragma once

#include "platform/ChildProcess.h"

namespace quorvel::test {

// A child process the test drives: it writes output and exits when the test says so.
class SimulatedChildProcess final : public platform::ChildProcess {
public:
    void terminate() override { terminateRequests += 1; }
    bool isRunning() const override { return running; }

    void write(const QByteArray& chunk) { Q_EMIT outputReceived(chunk); }
    void exit(int status, bool crashed = false)
    {
        running = false;
        Q_EMIT exited(status, crashed);
    }

    bool running = true;
    int terminateRequests = 0;
};

} // namespace quorvel::test
