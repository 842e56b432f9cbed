#include "platform/linux/QtChildProcess.h"

#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QThread>

namespace quorvel::platform::linux_backend {

namespace {
// How long a released child gets to honour SIGTERM before it is killed.
constexpr double releasedChildGraceSeconds = 2.0;
// How long a child gets while no event loop runs (before it starts or after it ends), waited for in
// place.
constexpr int exitGraceMilliseconds = 500;
} // namespace

QtChildProcess::QtChildProcess() : process_(new QProcess(this))
{
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] {
        const QByteArray chunk = process_->readAllStandardOutput();
        if (!chunk.isEmpty())
            Q_EMIT outputReceived(chunk);
    });
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        Q_EMIT exited(exitCode, status == QProcess::CrashExit);
    });
}

QtChildProcess::~QtChildProcess()
{
    if (isRunning())
        releaseRunningChild();
}

bool QtChildProcess::start(const QString& program, const QStringList& arguments, QString* error)
{
    process_->start(program, arguments);
    // Waits without a time limit. A failed launch is reported here alone, since QProcess emits
    // finished only for a process that started.
    if (process_->waitForStarted(-1))
        return true;
    if (error)
        *error = process_->errorString();
    return false;
}

void QtChildProcess::terminate()
{
    process_->terminate();
}

bool QtChildProcess::isRunning() const
{
    // A process still starting counts as running too.
    return process_->state() != QProcess::NotRunning;
}

void QtChildProcess::releaseRunningChild()
{
    process_->disconnect(this);
    // While no event loop runs (after it has ended, above all) nothing would reap a child handed on:
    // the application would destroy it still running. Give it a moment here instead.
    if (QThread::currentThread()->loopLevel() == 0) {
        endBeforeExit();
        return;
    }
    // Hand the QProcess to the application so it outlives us until the child has been reaped.
    process_->setParent(QCoreApplication::instance());
    QProcess* orphan = process_;
    QObject::connect(orphan, &QProcess::finished, orphan, &QObject::deleteLater);
    orphan->terminate();
    mainQueue::after(releasedChildGraceSeconds, orphan, [orphan] { orphan->kill(); });
}

void QtChildProcess::endBeforeExit()
{
    process_->terminate();
    if (process_->waitForFinished(exitGraceMilliseconds))
        return;
    process_->kill();
    process_->waitForFinished(exitGraceMilliseconds);
}

} // namespace quorvel::platform::linux_backend
