#include "platform/linux/QProcessLauncher.h"

#include "platform/linux/QtChildProcess.h"

#include <QProcess>

namespace quorvel::platform::linux_backend {

namespace {

// Appends `chunk` to `target` up to `limit` bytes in all; the rest is dropped. The chunk has been read
// off the pipe either way, so the child never blocks on a full pipe.
void collect(QByteArray& target, const QByteArray& chunk, qsizetype limit, bool& truncated)
{
    const qsizetype room = limit - target.size();
    if (chunk.size() > room) {
        truncated = true;
        target.append(chunk.left(std::max<qsizetype>(room, 0)));
    } else {
        target.append(chunk);
    }
}

void prepareChannels(QProcess& process, const ProcessRequest& request)
{
    process.setStandardInputFile(QProcess::nullDevice());
    if (request.standardOutput == ProcessOutput::discard)
        process.setStandardOutputFile(QProcess::nullDevice());
    if (request.standardError == ProcessOutput::discard)
        process.setStandardErrorFile(QProcess::nullDevice());
}

} // namespace

ProcessOutcome QProcessLauncher::run(const ProcessRequest& request)
{
    ProcessOutcome outcome;
    QProcess process;
    prepareChannels(process, request);
    // The ready-read signals fire inside waitForFinished() itself, so output is drained as it
    // arrives and the cap bounds memory, not just the result.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        collect(outcome.standardOutput, process.readAllStandardOutput(), request.maxCapturedBytes, outcome.outputTruncated);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        collect(outcome.standardError, process.readAllStandardError(), request.maxCapturedBytes, outcome.outputTruncated);
    });
    process.start(request.program, request.arguments);
    if (!process.waitForStarted(-1)) {
        ProcessOutcome failure;
        failure.launchError = process.errorString();
        return failure;
    }
    process.waitForFinished(-1);
    if (request.standardOutput == ProcessOutput::capture)
        collect(outcome.standardOutput, process.readAllStandardOutput(), request.maxCapturedBytes, outcome.outputTruncated);
    if (request.standardError == ProcessOutput::capture)
        collect(outcome.standardError, process.readAllStandardError(), request.maxCapturedBytes, outcome.outputTruncated);
    outcome.launched = true;
    outcome.exitStatus = process.exitCode();
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    return outcome;
}

ProcessStart QProcessLauncher::start(const QString& program, const QStringList& arguments)
{
    auto child = std::make_unique<QtChildProcess>();
    QString error;
    if (!child->start(program, arguments, &error))
        return ProcessStart{nullptr, error};
    return ProcessStart{std::move(child), QString()};
}

bool QProcessLauncher::launchDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace quorvel::platform::linux_backend
