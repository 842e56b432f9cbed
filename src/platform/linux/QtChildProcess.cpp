/*
 * Wraps one QProcess and turns its signals into outputReceived and exited. The constructor wires
 * channels and signals, so start() only has to launch and wait. Destruction while the child runs
 * hands the QProcess to the application object, which keeps it until the child has finished.
 */
#include "platform/linux/QtChildProcess.h"

#include "foundation/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

namespace quorvel::platform::linux_backend {

namespace {
// How long a released child gets to honour SIGTERM before it is killed.
constexpr double releasedChildGraceSeconds = 2.0;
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
    // Hand the QProcess to the application so it outlives us until the child has been reaped.
    process_->disconnect(this);
    // Under the old parent, ~QObject would delete the QProcess with us, and its destructor kills
    // the process and blocks until it ends.
    process_->setParent(QCoreApplication::instance());
    QProcess* orphan = process_;
    QObject::connect(orphan, &QProcess::finished, orphan, &QObject::deleteLater);
    orphan->terminate();
    mainQueue::after(releasedChildGraceSeconds, orphan, [orphan] { orphan->kill(); });
}

} // namespace quorvel::platform::linux_backend
