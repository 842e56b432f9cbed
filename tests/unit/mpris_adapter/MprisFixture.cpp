/*
 * Runs the processes the adapter tests need, a private D-Bus daemon, Python players and the Perl
 * adapter, and turns the lines they print into values. The bus has to exist first, because players
 * and adapter take their environment from it. Bus and player constructors wait for a first line as
 * the sign of readiness. Failures and timeouts come back as false, empty or absent values, so
 * tests must check them.
 */
#include "MprisFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

namespace quorvel::test {

namespace {

// Each wait is for a real process; generous, since a loaded machine starts Perl and Python slowly.
constexpr int waitMilliseconds = 15000;

// Reads one line from `process`, waiting for it up to `deadline`.
std::optional<QByteArray> readLine(QProcess& process, const QDeadlineTimer& deadline)
{
    // The buffer is checked before the process state, so a line printed just before the process
    // exited is still returned.
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return std::nullopt;
        // At least 1 ms, since the deadline may pass between the check above and this call.
        process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    return process.readLine().trimmed();
}

// Text that is not JSON parses to an empty object, whose type is not "data", so the result is
// absent. A valid state with an empty payload is present but empty, and tests rely on that
// difference.
std::optional<QJsonObject> stateFromLine(const QByteArray& line)
{
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (object.value(QLatin1String("type")).toString() != QLatin1String("data"))
        return std::nullopt;
    return object.value(QLatin1String("payload")).toObject();
}

} // namespace

QString sourceDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QUORVEL_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(QUORVEL_RESOURCE_DIR "/..") : fromEnvironment;
}

PrivateSessionBus::PrivateSessionBus()
{
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays our direct child and kill() reaches it. It prints its
    // address on descriptor 1, standard output, where the constructor reads it.
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon_.start();
    if (const auto line = readLine(daemon_, QDeadlineTimer(waitMilliseconds)))
        address_ = QString::fromUtf8(*line);
}

PrivateSessionBus::~PrivateSessionBus()
{
    daemon_.kill();
    daemon_.waitForFinished();
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the address of the user's own session bus, keeping the tests away from real
    // players.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}

FakePlayer::FakePlayer(const PrivateSessionBus& bus, const QString& name, const QString& desktopEntry)
{
    process_.setProcessEnvironment(bus.environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {sourceDir() + QStringLiteral("/tests/support/fake-mpris-player.py"), name, desktopEntry});
    const auto line = readLine(process_, QDeadlineTimer(waitMilliseconds));
    ready_ = line && *line == "ready";
}

FakePlayer::~FakePlayer()
{
    // quit() may already have ended the process.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

void FakePlayer::apply(const QJsonObject& command)
{
    // Compact JSON contains no line breaks, so the newline marks the end of exactly one command.
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    // No event loop runs here to send the buffered bytes.
    process_.waitForBytesWritten();
}

QString FakePlayer::nextCall()
{
    const auto line = readLine(process_, QDeadlineTimer(waitMilliseconds));
    return line ? QString::fromUtf8(*line) : QString();
}

bool FakePlayer::quit()
{
    apply(QJsonObject{{QStringLiteral("quit"), true}});
    return process_.waitForFinished(waitMilliseconds);
}

Adapter::Adapter(const PrivateSessionBus& bus) : environment_(bus.environment())
{
    QFile::copy(sourceDir() + QStringLiteral("/resources/MediaRemoteAdapterLib.dat"),
                framework_.filePath(QStringLiteral("MediaRemoteAdapter")));
}

Adapter::~Adapter()
{
    if (stream_.state() != QProcess::NotRunning) {
        stream_.terminate();
        if (!stream_.waitForFinished())
            stream_.kill();
    }
}

QStringList Adapter::commandLine(const QStringList& arguments) const
{
    return QStringList{sourceDir() + QStringLiteral("/resources/mediaremote-adapter.pl"), framework_.path()} + arguments;
}

// An exit code of -1 means a timeout or a crash. After a timeout the output stays empty too.
Adapter::Run Adapter::run(const QStringList& arguments, std::optional<QProcessEnvironment> environment) const
{
    QProcess process;
    process.setProcessEnvironment(environment.value_or(environment_));
    process.start(QStringLiteral("/usr/bin/perl"), commandLine(arguments));
    Run run;
    if (!process.waitForFinished(waitMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errorOutput = process.readAllStandardError();
    return run;
}

QJsonObject Adapter::currentState() const
{
    const Run get = run({QStringLiteral("get")});
    // The marker key keeps a failed "get" distinct from a valid empty state.
    return stateFromLine(get.output.split('\n').value(0)).value_or(QJsonObject{{QStringLiteral("no state"), true}});
}

bool Adapter::startStream()
{
    stream_.setProcessEnvironment(environment_);
    stream_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Changes within the 150 ms debounce are merged into one state.
    stream_.start(QStringLiteral("/usr/bin/perl"),
                  commandLine({QStringLiteral("stream"), QStringLiteral("--no-diff"), QStringLiteral("--debounce=150")}));
    return stream_.waitForStarted(waitMilliseconds);
}

std::optional<QJsonObject> Adapter::nextState()
{
    const auto line = readLine(stream_, QDeadlineTimer(waitMilliseconds));
    if (!line)
        return std::nullopt;
    ++received_;
    return stateFromLine(*line);
}

std::optional<QJsonObject> Adapter::stateWhere(const QString& key, const QJsonValue& value)
{
    // Skipped states are consumed for good. The wait applies to each state separately, and an
    // absent one ends the search.
    while (const std::optional<QJsonObject> state = nextState()) {
        if (state->value(key) == value)
            return state;
    }
    return std::nullopt;
}

} // namespace quorvel::test
