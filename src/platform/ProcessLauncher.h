#pragma once

#include "platform/ChildProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorvel::platform {

// What becomes of a child's standard output or standard error.
enum class ProcessOutput { discard, capture };

// One program to run to completion.
struct ProcessRequest {
    QString program;
    QStringList arguments;
    ProcessOutput standardOutput = ProcessOutput::discard;
    ProcessOutput standardError = ProcessOutput::discard;
    // Captured output beyond this many bytes per stream is dropped (and flagged), so a chatty child
    // cannot exhaust memory.
    qsizetype maxCapturedBytes = 1024 * 1024;

    bool operator==(const ProcessRequest&) const = default;
};

// How a run ended. A child that could not be launched has `launched` false and `launchError` set; the
// other fields are then empty.
struct ProcessOutcome {
    bool launched = false;
    QString launchError;
    int exitStatus = 0;   // the exit code, or the signal number when the child was killed by one
    bool crashed = false; // ended by a signal rather than by exiting
    QByteArray standardOutput;
    QByteArray standardError;
    bool outputTruncated = false; // a captured stream reached `maxCapturedBytes`

    bool operator==(const ProcessOutcome&) const = default;
};

// A long-running child that was started, or why it could not be.
struct ProcessStart {
    std::unique_ptr<ChildProcess> process; // null when the launch failed
    QString launchError;
};

// Runs programs as child processes. Standard input is always the null device.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Runs the request and blocks until the child has exited. Callable from any thread; keeping it off
    // the main thread is the caller's business when the child may take long.
    virtual ProcessOutcome run(const ProcessRequest& request) = 0;

    // Starts a long-running child on the main thread whose standard output arrives as chunks through
    // ChildProcess::outputReceived; its standard error is discarded.
    virtual ProcessStart start(const QString& program, const QStringList& arguments) = 0;

    // Starts a child that nobody waits for, output discarded. Returns whether it could be launched.
    virtual bool launchDetached(const QString& program, const QStringList& arguments) = 0;
};

} // namespace quorvel::platform
