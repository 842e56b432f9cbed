#pragma once

#include "foundation/DelayedTask.h"
#include "platform/ChildProcess.h"
#include "platform/ProcessLauncher.h"
#include "platform/ProcessLauncherLease.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// The road to the system-wide now-playing state: drives the adapter script (run by /usr/bin/perl
// with its library), keeps one stream process alive that prints the state as JSON lines, hands each
// state to `onUpdate` on the main thread, and launches a short-lived process per command or seek.
class MediaAdapterEngine : public QObject {
    Q_OBJECT

public:
    // Playback commands; the value is the number the adapter expects.
    enum class Command { togglePlayPause = 2, nextTrack = 4, previousTrack = 5 };

    // Where the shipped adapter lies and where its library is installed.
    struct Locations {
        QString resourcesDir; // holds "mediaremote-adapter.pl" and "MediaRemoteAdapterLib.dat"
        QString dataDir;      // the user's data folder; the library goes below "Quorvel/..."
        // The program's resources and the XDG data folder.
        static Locations standard();
    };

    // Why creation failed.
    struct SetupError {
        enum class Kind { missingResource, noResourceBundle, fileError };
        Kind kind;
        QString detail; // the resource's name, or the file error's text
        QString errorDescription() const;
    };

    // A line growing past this many bytes without a line feed is dropped up to its line feed, so a
    // runaway adapter cannot exhaust memory; large enough for a big artwork in base64.
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;

    // Builds and tests an engine in the background; `completion` runs on the main queue (always
    // asynchronously) with the engine, or with null when the adapter is not usable. Nothing runs when
    // `context` is gone by then.
    static void probe(QObject* context, const Locations& locations,
                      std::function<void(std::unique_ptr<MediaAdapterEngine>)> completion);

    // Locates the resources and installs the library; the engine runs its processes through
    // `launcher` (null: a lease on the installed one that nothing withdraws). Callable from any thread; the engine then lives on the
    // calling thread until moved.
    static std::unique_ptr<MediaAdapterEngine> create(const Locations& locations, std::optional<SetupError>* error,
                                                      std::shared_ptr<platform::ProcessLauncherLease> launcher = nullptr);

    ~MediaAdapterEngine() override;

    // Runs the adapter's check; absent when it passed, else why it failed. Blocks; callable from any
    // thread.
    std::optional<QString> selfTestFailure() const;

    // Sweeps orphaned stream processes, then launches the stream. A second call does nothing.
    void start();
    // Ends the stream without relaunching it.
    void stop();

    // Fire-and-forget playback command.
    void send(Command command);
    // Fire-and-forget seek; negative or not-a-number positions seek to 0.
    void seek(double seconds);

    // Feeds stream output: complete lines are parsed, a trailing partial line waits for the next chunk.
    void ingest(const QByteArray& chunk);

    QString scriptPath() const { return scriptPath_; }
    QString frameworkPath() const { return frameworkPath_; }

    // The seek position in whole microseconds, halves rounded away from zero.
    static qint64 seekMicroseconds(double seconds);

    // One now-playing state, called on the main thread.
    std::function<void(const QJsonObject& payload)> onUpdate;

private:
    MediaAdapterEngine(QString scriptPath, QString frameworkPath, std::shared_ptr<platform::ProcessLauncherLease> launcher);

    struct ProbeOutcome;
    static ProbeOutcome prepare(const Locations& locations, std::shared_ptr<platform::ProcessLauncherLease> launcher);

    QStringList adapterArguments(const QStringList& rest) const;
    static QStringList streamArguments();
    platform::ProcessRequest orphanSweep() const;
    static QString literalPattern(const QString& text);
    void launchStreamIfWanted();
    void launchStream();
    void streamExited(int exitStatus);
    void resetBuffer();
    void scanLines();
    static void logDroppedLine();
    void compactBuffer();
    void takeLine(qsizetype start, qsizetype end);

    QString scriptPath_;
    QString frameworkPath_;
    // Runs off the main thread go through the lease; the main thread's own launches use the launcher.
    std::shared_ptr<platform::ProcessLauncherLease> backgroundLauncher_;
    platform::ProcessLauncher& launcher_;
    std::unique_ptr<platform::ChildProcess> process_;
    QByteArray stdoutBuffer_;
    // The buffer is scanned once: bytes before `scanOffset_` hold no unseen line feed, and the line
    // being collected starts at `lineStart_`. The consumed prefix is cut off only once it outweighs
    // the rest, so ingesting stays linear in the bytes read.
    qsizetype scanOffset_ = 0;
    qsizetype lineStart_ = 0;
    bool discardingLine_ = false; // an over-long line is being skipped up to its line feed
    bool isRunning_ = false;
    DelayedTask relaunch_;
};

} // namespace quorvel
