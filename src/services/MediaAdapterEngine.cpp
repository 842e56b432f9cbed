#include "services/MediaAdapterEngine.h"

#include "foundation/Background.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/ResourceFolder.h"
#include "platform/Platform.h"
#include "platform/ProcessLauncherLease.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cmath>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace quorvel {

namespace {

const QString perl = QStringLiteral("/usr/bin/perl");
const QString pkill = QStringLiteral("/usr/bin/pkill");
const QString scriptName = QStringLiteral("mediaremote-adapter.pl");
const QString libraryName = QStringLiteral("MediaRemoteAdapterLib.dat");
const QString frameworkFolder = QStringLiteral("Quorvel/MediaRemoteAdapter.framework");
const QString installedLibraryName = QStringLiteral("MediaRemoteAdapter");

constexpr double relaunchDelaySeconds = 2.0;
// Once the consumed prefix of the stream buffer is at least this large (and outweighs the rest), it
// is cut off; below it the bytes simply wait for the next complete line.
constexpr qsizetype compactionThreshold = 64 * 1024;

// An item of exactly that name directly in `folder`, else the first one found below it.
std::optional<QString> locate(const QString& name, const QString& folder)
{
    const QString direct = QDir(folder).filePath(name);
    if (QFileInfo::exists(direct))
        return direct;
    QDirIterator items(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        items.next();
        if (items.fileName() == name)
            return items.filePath();
    }
    return std::nullopt;
}

using SetupError = MediaAdapterEngine::SetupError;

SetupError fileError(const QString& text)
{
    return SetupError{SetupError::Kind::fileError, text};
}

// Installs the shipped library under the data folder unless a copy of the same size is there already.
// Returns the folder that holds the copy.
std::optional<QString> installFramework(const QString& shipped, const QString& dataDir, std::optional<SetupError>* error)
{
    if (!QDir().mkpath(dataDir)) {
        *error = fileError(QStringLiteral("could not create the data folder '%1'").arg(dataDir));
        return std::nullopt;
    }
    const QString folder = QDir(dataDir).filePath(frameworkFolder);
    const QString target = QDir(folder).filePath(installedLibraryName);
    const QFileInfo shippedInfo(shipped);
    if (!shippedInfo.isFile()) {
        *error = fileError(QStringLiteral("could not read the size of '%1'").arg(shipped));
        return std::nullopt;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isFile() && targetInfo.size() == shippedInfo.size())
        return folder;
    if (!QDir().mkpath(folder)) {
        *error = fileError(QStringLiteral("could not create the folder '%1'").arg(folder));
        return std::nullopt;
    }
    QFile::remove(target);
    QFile source(shipped);
    if (!source.copy(target)) {
        *error = fileError(QStringLiteral("could not copy '%1' to '%2': %3").arg(shipped, target, source.errorString()));
        return std::nullopt;
    }
    return folder;
}

// The adapter's standard error as one trimmed text; empty when there is none or it is not UTF-8.
QString errorOutputText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString();
    return text.trimmed();
}

} // namespace

struct MediaAdapterEngine::ProbeOutcome {
    std::unique_ptr<MediaAdapterEngine> engine;
    QString failure; // the log line's text when there is no engine
};

MediaAdapterEngine::Locations MediaAdapterEngine::Locations::standard()
{
    return {resourceFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

QString MediaAdapterEngine::SetupError::errorDescription() const
{
    switch (kind) {
    case Kind::missingResource:
        return QStringLiteral("bundled resource '") + detail + QStringLiteral("' is missing from Resources");
    case Kind::noResourceBundle:
        return QStringLiteral("the app bundle has no Resources directory");
    case Kind::fileError:
        return detail;
    }
    return detail;
}

MediaAdapterEngine::MediaAdapterEngine(QString scriptPath, QString frameworkPath, std::shared_ptr<platform::ProcessLauncherLease> launcher)
    : scriptPath_(std::move(scriptPath)),
      frameworkPath_(std::move(frameworkPath)),
      backgroundLauncher_(std::move(launcher)),
      launcher_(backgroundLauncher_->launcher())
{
}

MediaAdapterEngine::~MediaAdapterEngine() = default;

std::unique_ptr<MediaAdapterEngine> MediaAdapterEngine::create(const Locations& locations, std::optional<SetupError>* error,
                                                              std::shared_ptr<platform::ProcessLauncherLease> launcher)
{
    if (!QFileInfo(locations.resourcesDir).isDir()) {
        *error = SetupError{SetupError::Kind::noResourceBundle, QString()};
        return nullptr;
    }
    const std::optional<QString> script = locate(scriptName, locations.resourcesDir);
    if (!script) {
        *error = SetupError{SetupError::Kind::missingResource, scriptName};
        return nullptr;
    }
    const std::optional<QString> library = locate(libraryName, locations.resourcesDir);
    if (!library) {
        *error = SetupError{SetupError::Kind::missingResource, libraryName};
        return nullptr;
    }
    const std::optional<QString> framework = installFramework(*library, locations.dataDir, error);
    if (!framework)
        return nullptr;
    return std::unique_ptr<MediaAdapterEngine>(
        new MediaAdapterEngine(*script, *framework,
                               launcher ? std::move(launcher)
                                        : std::make_shared<platform::ProcessLauncherLease>(platform::get<platform::ProcessLauncher>())));
}

MediaAdapterEngine::ProbeOutcome MediaAdapterEngine::prepare(const Locations& locations,
                                                             std::shared_ptr<platform::ProcessLauncherLease> launcher)
{
    std::optional<SetupError> error;
    std::unique_ptr<MediaAdapterEngine> engine = create(locations, &error, std::move(launcher));
    if (!engine)
        return {nullptr, QStringLiteral("Now Playing unavailable — adapter setup failed: ") + error->errorDescription()};
    if (const std::optional<QString> failure = engine->selfTestFailure())
        return {nullptr, QStringLiteral("Now Playing unavailable — ") + *failure};
    // Built on a worker thread; it lives on the main thread, where its owner drives it.
    if (QCoreApplication* app = QCoreApplication::instance())
        engine->moveToThread(app->thread());
    return {std::move(engine), QString()};
}

void MediaAdapterEngine::probe(QObject* context, const Locations& locations,
                               std::function<void(std::unique_ptr<MediaAdapterEngine>)> completion)
{
    // Taken on the main thread; a quit during the check withdraws it instead of destroying it under the check.
    std::shared_ptr<platform::ProcessLauncherLease> launcher = platform::ProcessLauncherLease::onInstalled();
    background::run(
        QString(), context, [locations, launcher] { return prepare(locations, launcher); },
        [completion = std::move(completion)](ProbeOutcome outcome) {
            if (!outcome.engine)
                log::write(lcMedia, outcome.failure);
            completion(std::move(outcome.engine));
        });
}

QStringList MediaAdapterEngine::streamArguments()
{
    return {QStringLiteral("stream"), QStringLiteral("--no-diff"), QStringLiteral("--debounce=150")};
}

QStringList MediaAdapterEngine::adapterArguments(const QStringList& rest) const
{
    return QStringList{scriptPath_, frameworkPath_} + rest;
}

std::optional<QString> MediaAdapterEngine::selfTestFailure() const
{
    platform::ProcessRequest request;
    request.program = perl;
    request.arguments = adapterArguments({QStringLiteral("get")});
    request.standardError = platform::ProcessOutput::capture;
    const std::optional<platform::ProcessOutcome> ran = backgroundLauncher_->run(request);
    if (!ran)
        return QStringLiteral("the program is quitting");
    const platform::ProcessOutcome& outcome = *ran;
    if (!outcome.launched)
        return QStringLiteral("could not launch /usr/bin/perl: ") + outcome.launchError;
    if (outcome.exitStatus == 0 && !outcome.crashed)
        return std::nullopt;
    QString errorText = errorOutputText(outcome.standardError);
    if (errorText.isEmpty())
        errorText = QStringLiteral("no error output");
    return QStringLiteral("adapter check exited ") + QString::number(outcome.exitStatus) + QStringLiteral(" — ")
        + errorText + QStringLiteral("\n  script: ") + scriptPath_ + QStringLiteral("\n  framework: ") + frameworkPath_;
}

void MediaAdapterEngine::start()
{
    if (isRunning_)
        return;
    isRunning_ = true;
    // The sweep blocks until pkill exits, so it runs off the main thread; the stream follows it.
    std::shared_ptr<platform::ProcessLauncherLease> launcher = backgroundLauncher_;
    background::run(
        QString(), this,
        [launcher, sweep = orphanSweep()] { launcher->run(sweep); },
        [this] { launchStreamIfWanted(); });
}

// Only this user's processes, and only those whose whole command line is this adapter's stream: a
// process that merely mentions the library folder (an editor, a `tail -f` of a file in it) is left
// alone, and as root the sweep never reaches other users.
platform::ProcessRequest MediaAdapterEngine::orphanSweep() const
{
    const QStringList stream = QStringList{perl} + adapterArguments(streamArguments());
    QStringList literal;
    for (const QString& argument : stream)
        literal.append(literalPattern(argument));
    platform::ProcessRequest sweep;
    sweep.program = pkill;
    sweep.arguments = QStringList{QStringLiteral("-U"), QString::number(::getuid()), QStringLiteral("-f"),
                                  QLatin1Char('^') + literal.join(QLatin1Char(' ')) + QLatin1Char('$')};
    return sweep;
}

// `text` as an extended regular expression matching exactly itself: each special character stands
// alone in a bracket (where only a backslash and a caret would be special, so those two are escaped
// or bracketed apart).
QString MediaAdapterEngine::literalPattern(const QString& text)
{
    QString pattern;
    pattern.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('^'))
            pattern += QStringLiteral("\\^");
        else if (c == QLatin1Char('\\'))
            pattern += QStringLiteral("[\\]");
        else if (QStringLiteral(".[]()*+?{}|$").contains(c))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

void MediaAdapterEngine::stop()
{
    isRunning_ = false;
    relaunch_.cancel();
    if (!process_)
        return;
    process_->disconnect(this);
    process_->terminate();
    process_.reset();
}

void MediaAdapterEngine::launchStreamIfWanted()
{
    // A stop and a new start while the sweep ran leave a second sweep that must not add a stream.
    if (isRunning_ && !(process_ && process_->isRunning()))
        launchStream();
}

void MediaAdapterEngine::launchStream()
{
    process_.reset();
    // A line cut short by the previous stream's exit must not swallow the new stream's first line.
    resetBuffer();
    platform::ProcessStart started = launcher_.start(
        perl, adapterArguments(streamArguments()));
    if (!started.process) {
        isRunning_ = false;
        log::write(lcMedia, QStringLiteral("failed to launch media adapter stream: ") + started.launchError);
        return;
    }
    process_ = std::move(started.process);
    connect(process_.get(), &platform::ChildProcess::outputReceived, this, &MediaAdapterEngine::ingest);
    connect(process_.get(), &platform::ChildProcess::exited, this, [this](int exitStatus, bool) { streamExited(exitStatus); });
}

void MediaAdapterEngine::streamExited(int exitStatus)
{
    if (isRunning_)
        log::write(lcMedia, QStringLiteral("media adapter stream exited (status ") + QString::number(exitStatus)
                   + QStringLiteral(") — restarting in 2s"));
    relaunch_ = DelayedTask::after(relaunchDelaySeconds, this, [this] {
        if (isRunning_)
            launchStream();
    });
}

void MediaAdapterEngine::send(Command command)
{
    launcher_.launchDetached(perl, adapterArguments({QStringLiteral("send"), QString::number(static_cast<int>(command))}));
}

void MediaAdapterEngine::seek(double seconds)
{
    launcher_.launchDetached(perl, adapterArguments({QStringLiteral("seek"), QString::number(seekMicroseconds(seconds))}));
}

qint64 MediaAdapterEngine::seekMicroseconds(double seconds)
{
    if (!(seconds > 0))
        return 0;
    const double microseconds = seconds * 1'000'000.0;
    // Beyond the range of 64-bit microseconds there is no meaningful position; stay defined.
    if (microseconds >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return std::llround(microseconds);
}

void MediaAdapterEngine::resetBuffer()
{
    stdoutBuffer_.clear();
    scanOffset_ = 0;
    lineStart_ = 0;
    discardingLine_ = false;
}

void MediaAdapterEngine::ingest(const QByteArray& chunk)
{
    if (chunk.isEmpty())
        return;
    stdoutBuffer_.append(chunk);
    scanLines();
    if (!discardingLine_ && stdoutBuffer_.size() - lineStart_ > maxLineBytes) {
        logDroppedLine();
        discardingLine_ = true;
    }
    if (discardingLine_)
        lineStart_ = stdoutBuffer_.size(); // nothing of a dropped line is kept
    compactBuffer();
}

void MediaAdapterEngine::scanLines()
{
    const char* bytes = stdoutBuffer_.constData();
    const qsizetype size = stdoutBuffer_.size();
    while (scanOffset_ < size) {
        const void* found = std::memchr(bytes + scanOffset_, '\n', static_cast<size_t>(size - scanOffset_));
        if (!found) {
            scanOffset_ = size;
            return;
        }
        const qsizetype lineEnd = static_cast<const char*>(found) - bytes;
        if (discardingLine_)
            discardingLine_ = false; // the dropped line ends here
        else if (lineEnd - lineStart_ > maxLineBytes)
            logDroppedLine();
        else
            takeLine(lineStart_, lineEnd);
        lineStart_ = lineEnd + 1;
        scanOffset_ = lineStart_;
    }
}

void MediaAdapterEngine::logDroppedLine()
{
    log::write(lcMedia, QStringLiteral("media adapter line longer than %1 bytes dropped").arg(maxLineBytes));
}

void MediaAdapterEngine::compactBuffer()
{
    const qsizetype remaining = stdoutBuffer_.size() - lineStart_;
    if (remaining == 0) {
        stdoutBuffer_.clear();
    } else if (lineStart_ >= compactionThreshold && lineStart_ >= remaining) {
        stdoutBuffer_.remove(0, lineStart_);
    } else {
        return;
    }
    scanOffset_ -= lineStart_;
    lineStart_ = 0;
}

void MediaAdapterEngine::takeLine(qsizetype start, qsizetype end)
{
    if (end == start)
        return;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(stdoutBuffer_.constData() + start, end - start), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();
    if (object.value(QLatin1String("type")) != QJsonValue(QLatin1String("data")))
        return;
    const QJsonObject payload = object.value(QLatin1String("payload")).toObject();
    mainQueue::async(this, [this, payload] {
        if (onUpdate)
            onUpdate(payload);
    });
}

} // namespace quorvel
