/*
 * Drives the media adapter engine from set-up through self-test, orphan sweep, stream and
 * relaunch, mostly with real Perl children but with time and queues under a virtual clock. A test
 * therefore has two things to move: drainBackground(), runUntilIdle() and advance() run the
 * engine's queued work and delays, while the QTRY macros spin the real event loop until a child's
 * output or exit arrives. Launcher and log are installed platform-wide, so a test that needs
 * another launcher installs it before the engine acts. Feeding ingest() directly covers the line
 * parser without any stream process.
 */
#include "AdapterFixture.h"
#include "StandInStreams.h"
#include "SweepRecordingLauncher.h"

#include "platform/Platform.h"
#include "services/MediaAdapterEngine.h"
#include "support/CapturingLog.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

#include <unistd.h>

using namespace quorvel;
using test::AdapterFixture;
using test::SweepRecordingLauncher;
using Launch = SweepRecordingLauncher::Launch;
using EngineAction = std::function<void(MediaAdapterEngine&)>;

// QTest::addColumn() and QFETCH need a meta-type, which a std::function does not have by itself.
Q_DECLARE_METATYPE(EngineAction)

namespace {

// Real children are waited for on the real event loop; this only bounds a hung test.
constexpr int childTimeoutMs = 20000;

// Must be the very path the engine launches, since the recorded launches are compared with it.
const QString perl = QStringLiteral("/usr/bin/perl");

// Text that does not parse gives an empty object, the same value as a state without payload, so
// expected JSON has to be written with care.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// Probes on the virtual clock: the set-up and self-test (real children) run on the test thread.
struct ProbeResult {
    // Tells a probe that ended without an engine from one whose callback never ran; both leave the
    // pointer null.
    bool completed = false;
    std::unique_ptr<MediaAdapterEngine> engine;
};

// The callback writes into a local by reference. That works because drainBackground() runs the
// queued set-up and delivers the completion before this function returns, while both the result
// and the context object are still alive.
ProbeResult probe(test::VirtualScheduler& clock, const MediaAdapterEngine::Locations& locations)
{
    ProbeResult result;
    QObject context;
    MediaAdapterEngine::probe(&context, locations, [&result](std::unique_ptr<MediaAdapterEngine> engine) {
        result.completed = true;
        result.engine = std::move(engine);
    });
    clock.drainBackground();
    return result;
}

// A stand-in whose self-test passes and whose stream runs `streamBody`.
std::unique_ptr<MediaAdapterEngine> streamingEngine(test::VirtualScheduler& clock, const AdapterFixture& fixture,
                                                    const QString& streamBody, QList<QJsonObject>& received)
{
    // The script has to be in place before the probe, which runs it once for the self-test; the
    // stream body runs only after start().
    fixture.writeScript(QStringLiteral("exit 0;"), streamBody);
    fixture.writeLibrary("library");
    ProbeResult probed = probe(clock, fixture.locations());
    if (!probed.engine)
        return nullptr;
    // The list is captured by reference and belongs to the caller, so it has to stay alive for as
    // long as updates can arrive.
    probed.engine->onUpdate = [&received](const QJsonObject& payload) { received.append(payload); };
    // A member of a local object is not moved implicitly on return, and a unique_ptr cannot be
    // copied.
    return std::move(probed.engine);
}

// Stream states delivered so far, once the main queue has caught up with them.
QList<QJsonObject> delivered(test::VirtualScheduler& clock, const QList<QJsonObject>& received)
{
    // The QTRY macros evaluate this call again on each attempt, so the virtual main queue is
    // emptied every time the real event loop has had a chance to read more from the child.
    clock.runUntilIdle();
    return received;
}

// The title goes in unescaped, so it must not hold quotes, backslashes or control characters.
// dataLine("next") gives {"type":"data","payload":{"title":"next"}} and a line feed.
QByteArray dataLine(const QByteArray& title)
{
    return "{\"type\":\"data\",\"payload\":{\"title\":\"" + title + "\"}}\n";
}

} // namespace

class MediaAdapterEngineTest : public QObject {
    Q_OBJECT

    test::CapturingLog* log_ = nullptr;

    // Ownership goes to the platform; the returned pointer keeps the concrete type so that a test
    // can read the recorded lists.
    SweepRecordingLauncher* installRecordingLauncher()
    {
        return platform::install<platform::ProcessLauncher>(std::make_unique<SweepRecordingLauncher>());
    }

private Q_SLOTS:
    // Installed once for the whole class, which keeps log_ valid across tests; init() only empties
    // its lines.
    void initTestCase() { log_ = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>()); }
    // Runs before each data row too. The new launcher replaces whatever the previous test
    // installed, a simulated one included, and starts with empty records.
    void init()
    {
        log_->lines.clear();
        installRecordingLauncher();
    }

    // The last two rows each leave out one resource while the other is present, so the reason has
    // to name the right one.
    void setupFailureIsLoggedAndYieldsNoEngine_data()
    {
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<bool>("withScript");
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no resources folder") << false << false << false << "the app bundle has no Resources directory";
        QTest::newRow("no script") << true << false << true
                                   << "bundled resource 'mediaremote-adapter.pl' is missing from Resources";
        QTest::newRow("no library") << true << true << false
                                    << "bundled resource 'MediaRemoteAdapterLib.dat' is missing from Resources";
    }
    void setupFailureIsLoggedAndYieldsNoEngine()
    {
        QFETCH(bool, withFolder);
        QFETCH(bool, withScript);
        QFETCH(bool, withLibrary);
        QFETCH(QString, reason);
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        if (withScript)
            fixture.writeScript(QStringLiteral("exit 0;"), QString());
        if (withLibrary)
            fixture.writeLibrary("library");
        MediaAdapterEngine::Locations locations = fixture.locations();
        // The fixture's constructor always creates its resources folder, so a missing one is
        // simulated by pointing the engine at a path that does not exist.
        if (!withFolder)
            locations.resourcesDir = fixture.path(QStringLiteral("nowhere"));

        const ProbeResult result = probe(clock, locations);

        QVERIFY(result.completed);
        QVERIFY(!result.engine);
        QCOMPARE(log_->lines, QStringList{"Quorvel: Now Playing unavailable — adapter setup failed: " + reason});
        // A set-up that fails must not leave a library copy behind, even where the library itself
        // was available.
        QVERIFY(!QFileInfo::exists(fixture.installedLibraryPath()));
    }

    // The resources folder is empty, so this probe can only fail; the completion is called all the
    // same, and its timing is what counts here.
    void completionArrivesOnTheMainQueueNotDuringTheProbe()
    {
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        bool completed = false;
        QObject context;
        MediaAdapterEngine::probe(&context, fixture.locations(), [&](std::unique_ptr<MediaAdapterEngine>) { completed = true; });
        QVERIFY(!completed);
        // Shows that the work is waiting in the queue, not already done or dropped.
        QVERIFY(clock.backgroundCount() > 0);
        clock.drainBackground();
        QVERIFY(completed);
    }

    void resourcesAreFoundBelowTheResourcesFolder()
    {
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        const QString script = fixture.resourcesDir() + "/adapter/bin/mediaremote-adapter.pl";
        // Exits with 0 only if the second argument is 'get', so the self-test passes only when
        // framework and mode arrive in that order.
        test::writeFile(script, "my ($framework, $mode) = @ARGV; exit($mode eq 'get' ? 0 : 9);\n");
        test::writeFile(fixture.resourcesDir() + "/lib/MediaRemoteAdapterLib.dat", "library bytes");

        const ProbeResult result = probe(clock, fixture.locations());

        QVERIFY(result.engine);
        QCOMPARE(result.engine->scriptPath(), script);
        QCOMPARE(result.engine->frameworkPath(), fixture.dataDir() + "/Quorvel/MediaRemoteAdapter.framework");
        QFile installed(fixture.installedLibraryPath());
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), QByteArray("library bytes"));
        QVERIFY(log_->lines.isEmpty());
    }

    // Size alone decides. 999 or 1001 bytes of 'b' against 1000 shipped bytes of 'a' are replaced,
    // while 1000 bytes of 'b' stay, although the content differs. An empty first column stands for
    // no installed file.
    void libraryCopyIsRefreshedWhenItsSizeDiffers_data()
    {
        QTest::addColumn<QByteArray>("installed");
        QTest::addColumn<QByteArray>("afterwards");
        const QByteArray shipped(1000, 'a');
        QTest::newRow("no copy yet") << QByteArray() << shipped;
        QTest::newRow("copy one byte short") << QByteArray(999, 'b') << shipped;
        QTest::newRow("copy one byte long") << QByteArray(1001, 'b') << shipped;
        QTest::newRow("same size, other content: kept") << QByteArray(1000, 'b') << QByteArray(1000, 'b');
    }
    void libraryCopyIsRefreshedWhenItsSizeDiffers()
    {
        QFETCH(QByteArray, installed);
        QFETCH(QByteArray, afterwards);
        AdapterFixture fixture;
        fixture.writeScript(QStringLiteral("exit 0;"), QString());
        fixture.writeLibrary(QByteArray(1000, 'a'));
        if (!installed.isEmpty())
            test::writeFile(fixture.installedLibraryPath(), installed);

        std::optional<MediaAdapterEngine::SetupError> error;
        // create() hands back its result directly, so no clock is needed here.
        const auto engine = MediaAdapterEngine::create(fixture.locations(), &error);

        QVERIFY(engine);
        QVERIFY(!error);
        QFile copy(fixture.installedLibraryPath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), afterwards);
    }

    // Standard error is trimmed before it is quoted: two leading spaces and two line feeds around
    // "no MPRIS player bus" disappear. Text that is blank after trimming, or that is not valid
    // UTF-8, is reported as no error output.
    void failedSelfTestIsLoggedWithItsReason_data()
    {
        QTest::addColumn<QString>("getBody");
        QTest::addColumn<QString>("reason");
        QTest::newRow("exit 3, nothing on standard error") << "exit 3;" << "adapter check exited 3 — no error output";
        QTest::newRow("exit 2 with an error text")
            << R"(print STDERR "  no MPRIS player bus\n\n"; exit 2;)" << "adapter check exited 2 — no MPRIS player bus";
        QTest::newRow("error text not UTF-8")
            << R"(binmode STDERR; print STDERR "\xff\xfe broken"; exit 1;)" << "adapter check exited 1 — no error output";
        // SIGKILL is signal 9, and the number appears in the place of an exit code.
        QTest::newRow("killed by a signal") << "kill 'KILL', $$;" << "adapter check exited 9 — no error output";
        QTest::newRow("only white space on standard error")
            << R"(print STDERR " \n\t\n"; exit 4;)" << "adapter check exited 4 — no error output";
    }
    void failedSelfTestIsLoggedWithItsReason()
    {
        QFETCH(QString, getBody);
        QFETCH(QString, reason);
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        fixture.writeScript(getBody, QString());
        fixture.writeLibrary("library");

        const ProbeResult result = probe(clock, fixture.locations());

        QVERIFY(result.completed);
        QVERIFY(!result.engine);
        const QString framework = fixture.dataDir() + "/Quorvel/MediaRemoteAdapter.framework";
        // One log entry with three lines, not three entries: the reason, then the two paths the
        // self-test was run with.
        QCOMPARE(log_->lines, QStringList{"Quorvel: Now Playing unavailable — " + reason + "\n  script: "
                                          + fixture.scriptPath() + "\n  framework: " + framework});
    }

    void selfTestThatCannotLaunchSaysSo()
    {
        test::VirtualScheduler clock;
        // Replaces the launcher from init() before the probe, which would otherwise run the real
        // Perl and pass.
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        launcher->onRun = [](const platform::ProcessRequest&) {
            platform::ProcessOutcome outcome;
            outcome.launchError = QStringLiteral("No such file or directory");
            return outcome;
        };
        AdapterFixture fixture;
        fixture.writeQuietAdapter();

        const ProbeResult result = probe(clock, fixture.locations());

        QVERIFY(!result.engine);
        // Unlike a self-test that ran and failed, a launch failure is logged without the script
        // and framework paths.
        QCOMPARE(log_->lines,
                 QStringList{"Quorvel: Now Playing unavailable — could not launch /usr/bin/perl: No such file or directory"});
    }

    // The sweep once ran `pkill -f Quorvel/MediaRemoteAdapter.framework` over every process. Now it
    // runs for real against a stale stream and three look-alikes; only the stream may end.
    void theSweepEndsOnlyThisUsersStaleStream()
    {
        test::VirtualScheduler clock;
        auto* launcher = installRecordingLauncher();
        AdapterFixture fixture;
        fixture.writeScript(QStringLiteral("exit 0;"), QStringLiteral("sleep 60;"));
        fixture.writeLibrary("library");
        const auto engine = probe(clock, fixture.locations()).engine;
        QVERIFY(engine);
        engine->start();
        // Stopping before the queue is drained leaves one recorded sweep and no stream, so the
        // only processes the pattern can meet below are the ones this test starts.
        engine->stop(); // the sweep still runs, the stream does not follow it
        clock.drainBackground();
        QCOMPARE(launcher->sweeps.size(), 1);
        QVERIFY(launcher->starts.isEmpty());
        const QStringList sweep = launcher->sweeps.first().arguments;
        // -U limits the match to processes of this real user id, and -f matches against the full
        // command line instead of the process name.
        QCOMPARE(sweep.mid(0, 3), (QStringList{"-U", QString::number(::getuid()), "-f"}));

        const QString framework = engine->frameworkPath();
        // Has to equal the arguments of the engine's own stream, or the sweep would rightly pass
        // over the first process as well.
        const QStringList stream{"stream", "--no-diff", "--debounce=150"};
        QString lookalikeScript = fixture.scriptPath();
        lookalikeScript.replace(QStringLiteral(".pl"), QStringLiteral("Xpl")); // where an unescaped dot matched
        QVERIFY(QFile::copy(fixture.scriptPath(), lookalikeScript));
        // The first command line is the stale stream. The others each break one part of the
        // pattern: a different script name, an argument after the expected end, and a process that
        // merely mentions a file inside the framework folder.
        const QList<QStringList> commandLines{
            QStringList{fixture.scriptPath(), framework} + stream,
            QStringList{lookalikeScript, framework} + stream,
            QStringList{fixture.scriptPath(), framework} + stream + QStringList{"--extra"},
            QStringList{"-e", "sleep 60", framework + QStringLiteral("/notes.log")},
        };
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& arguments : commandLines) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(perl, arguments);
            QVERIFY(processes.back()->waitForStarted());
        }

        // Replays the recorded arguments through the inner launcher, because run() on the
        // recording one would only note them again.
        platform::ProcessRequest request;
        request.program = launcher->sweeps.first().program;
        request.arguments = sweep;
        // pkill exits with 0 only if at least one process matched.
        QCOMPARE(launcher->real.run(request).exitStatus, 0);
        QVERIFY(processes.front()->waitForFinished(5000));
        for (std::size_t i = 1; i < processes.size(); ++i)
            QVERIFY2(processes.at(i)->state() == QProcess::Running, qPrintable(commandLines.at(int(i)).join(' ')));
        // Each child is ended and reaped before its QProcess goes away; for the stream that has
        // already finished, both calls have nothing left to do.
        for (const auto& process : processes) {
            process->kill();
            process->waitForFinished();
        }
    }

    void streamHandsOnDataStatesInOrderAcrossOddChunks()
    {
        test::VirtualScheduler clock;
        auto* launcher = installRecordingLauncher();
        AdapterFixture fixture;
        QList<QJsonObject> received;
        const auto engine = streamingEngine(clock, fixture, test::standInStream::streamInOddChunks(), received);
        QVERIFY(engine);

        engine->start();
        QVERIFY(launcher->starts.isEmpty()); // the sweep comes first
        clock.drainBackground();

        QCOMPARE(launcher->sweeps.size(), 1);
        QCOMPARE(launcher->sweeps.first().program, QStringLiteral("/usr/bin/pkill"));
        QCOMPARE(launcher->starts, (QList<Launch>{{perl,
                                                   {fixture.scriptPath(), engine->frameworkPath(), "stream", "--no-diff",
                                                    "--debounce=150"}}}));
        // Five states come out of the whole output. A and B carry titles; the data line without
        // payload and the one whose payload is an array each give an empty object; C is joined
        // from its two halves. The status line, the text that is not JSON, the top-level array,
        // the blank line and the object without a type give nothing.
        const QList<QJsonObject> expected{object(R"({"title":"A"})"), object(R"({"title":"B"})"), QJsonObject(),
                                          QJsonObject(), object(R"({"title":"C"})")};
        QTRY_COMPARE_WITH_TIMEOUT(delivered(clock, received), expected, childTimeoutMs);
        // Foreign and malformed lines are skipped silently.
        QVERIFY(log_->lines.isEmpty());
        engine->stop();
    }

    void everySplitOfTheOutputYieldsTheSameStates()
    {
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        std::optional<MediaAdapterEngine::SetupError> error;
        const auto engine = MediaAdapterEngine::create(fixture.locations(), &error);
        QVERIFY(engine);
        QList<QJsonObject> received;
        engine->onUpdate = [&received](const QJsonObject& payload) { received.append(payload); };
        // Two good lines around a broken one, then a state without payload. The final line feed
        // matters: it leaves nothing buffered, so the same engine can take the next split from a
        // clean start.
        const QByteArray output = dataLine("first") + "{oops\n" + dataLine("second") + R"({"type":"data"})" "\n";
        const QList<QJsonObject> expected{object(R"({"title":"first"})"), object(R"({"title":"second"})"), QJsonObject()};

        // Both ends are included, so the first and last passes also hand ingest() an empty chunk.
        for (qsizetype split = 0; split <= output.size(); ++split) {
            received.clear();
            engine->ingest(output.left(split));
            engine->ingest(output.mid(split));
            QCOMPARE(delivered(clock, received), expected);
        }
    }

    void overlongLineIsDroppedAndTheStreamGoesOn()
    {
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        QList<QJsonObject> received;
        const auto engine = streamingEngine(clock, fixture, test::standInStream::overlongLineThenState(), received);
        QVERIFY(engine);

        engine->start();
        clock.drainBackground();

        const QList<QJsonObject> expected{object(R"({"title":"after"})")};
        QTRY_COMPARE_WITH_TIMEOUT(delivered(clock, received), expected, childTimeoutMs);
        // The line arrives in many reads but is logged once.
        QCOMPARE(log_->lines, QStringList{"Quorvel: media adapter line longer than 16777216 bytes dropped"});
        engine->stop();
    }

    // The limit counts the bytes before the line feed, 16777216 of them. With 1 MiB chunks a line
    // at the limit fills exactly 16 chunks and its line feed opens the 17th; one byte more puts
    // that byte and the line feed into the 17th. A chunk as long as the line itself moves the line
    // feed to the start of the second chunk, so the length must be judged correctly before the end
    // is seen.
    void linesBeyondTheLimitAreDroppedWhateverTheChunks_data()
    {
        QTest::addColumn<qsizetype>("lineBytes");
        QTest::addColumn<qsizetype>("chunkBytes");
        QTest::addColumn<bool>("kept");
        const qsizetype limit = MediaAdapterEngine::maxLineBytes;
        QTest::newRow("at the limit, one chunk") << limit << limit * 2 << true;
        QTest::newRow("at the limit, 1 MiB chunks") << limit << qsizetype(1 << 20) << true;
        QTest::newRow("at the limit, line feed alone in the next chunk") << limit << limit << true;
        QTest::newRow("one byte over, one chunk") << limit + 1 << limit * 2 << false;
        QTest::newRow("one byte over, 1 MiB chunks") << limit + 1 << qsizetype(1 << 20) << false;
        QTest::newRow("one byte over, line feed alone in the next chunk") << limit + 1 << limit + 1 << false;
    }
    void linesBeyondTheLimitAreDroppedWhateverTheChunks()
    {
        QFETCH(qsizetype, lineBytes);
        QFETCH(qsizetype, chunkBytes);
        QFETCH(bool, kept);
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        std::optional<MediaAdapterEngine::SetupError> error;
        const auto engine = MediaAdapterEngine::create(fixture.locations(), &error);
        QVERIFY(engine);
        QList<QJsonObject> received;
        engine->onUpdate = [&received](const QJsonObject& payload) { received.append(payload); };
        // A JSON line of exactly `lineBytes` bytes before its line feed.
        const QByteArray head = "{\"type\":\"data\",\"payload\":{\"title\":\"";
        const QByteArray tail = "\"}}";
        // Head and tail take 35 and 3 bytes, so a line at the limit has 16777216 - 38 = 16777178
        // bytes of padding.
        const QByteArray padding(lineBytes - head.size() - tail.size(), 'p');
        const QByteArray output = head + padding + tail + "\n" + dataLine("next");

        for (qsizetype at = 0; at < output.size(); at += chunkBytes)
            engine->ingest(output.mid(at, chunkBytes));

        QList<QJsonObject> expected;
        if (kept)
            expected.append(QJsonObject{{"title", QString::fromLatin1(padding)}});
        // Expected in both cases: dropping a line must not swallow the one after it.
        expected.append(object(R"({"title":"next"})"));
        QCOMPARE(delivered(clock, received), expected);
        // A dropped line leaves a log entry, a kept one leaves none.
        QCOMPARE(log_->lines.isEmpty(), kept);
    }

    void lineThatNeverEndsIsDroppedAsItGrows()
    {
        test::VirtualScheduler clock;
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        std::optional<MediaAdapterEngine::SetupError> error;
        const auto engine = MediaAdapterEngine::create(fixture.locations(), &error);
        QVERIFY(engine);
        QList<QJsonObject> received;
        engine->onUpdate = [&received](const QJsonObject& payload) { received.append(payload); };
        const QStringList dropped{"Quorvel: media adapter line longer than 16777216 bytes dropped"};

        // One chunk holds a complete line and the start of an endless one; the first must still be
        // delivered although the second is already over the limit.
        engine->ingest(dataLine("before") + QByteArray(MediaAdapterEngine::maxLineBytes + 1, '{'));
        QCOMPARE(log_->lines, dropped); // known before any line feed arrives
        // Another 20 MiB of the same line. The log must not grow with it, and the bytes are still
        // skipped up to the next line feed.
        for (int chunk = 0; chunk < 20; ++chunk)
            engine->ingest(QByteArray(1 << 20, '{'));
        // This line feed ends the dropped line, and parsing resumes right behind it.
        engine->ingest("}\n" + dataLine("after"));

        const QList<QJsonObject> expected{object(R"({"title":"before"})"), object(R"({"title":"after"})")};
        QCOMPARE(delivered(clock, received), expected);
        QCOMPARE(log_->lines, dropped);
    }

    void restartDuringTheSweepLaunchesOneStream()
    {
        test::VirtualScheduler clock;
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        ProbeResult probed = probe(clock, fixture.locations());
        QVERIFY(probed.engine);

        // All three calls come before the queue is drained, so the first start's sweep finishes
        // after the stop that cancelled it. Its follow-up must not launch a stream next to the one
        // from the second start.
        probed.engine->start();
        probed.engine->stop();
        probed.engine->start();
        clock.drainBackground();

        QCOMPARE(launcher->started.size(), 1);
        QVERIFY(launcher->lastStarted());
        probed.engine->stop();
        // Stopping ends the process, and the launcher then has no running one to return.
        QVERIFY(!launcher->lastStarted());
    }

    void exitedStreamIsRelaunchedTwoSecondsLater()
    {
        test::VirtualScheduler clock;
        auto* launcher = installRecordingLauncher();
        AdapterFixture fixture;
        QList<QJsonObject> received;
        const auto engine = streamingEngine(clock, fixture, test::standInStream::diesMidLineThenStreams(), received);
        QVERIFY(engine);

        engine->start();
        clock.drainBackground();
        const QString exitLine = QStringLiteral("Quorvel: media adapter stream exited (status 7) — restarting in 2s");
        // Waits for a real exit; the relaunch delay itself runs on the virtual clock and cannot
        // pass unnoticed meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(log_->lines, QStringList{exitLine}, childTimeoutMs);

        // 1.9 s is still short of the two-second delay, and the further 0.1 s reaches it exactly.
        clock.advance(1.9);
        QCOMPARE(launcher->starts.size(), 1);
        clock.advance(0.1);
        QCOMPARE(launcher->starts.size(), 2);
        QCOMPARE(launcher->starts.last(), launcher->starts.first());
        // The half line of the first run is neither delivered nor joined to the first line of the
        // second run, which would have made that line unreadable.
        const QList<QJsonObject> expected{object(R"({"title":"run 2"})")};
        QTRY_COMPARE_WITH_TIMEOUT(delivered(clock, received), expected, childTimeoutMs);
        engine->stop();
    }

    void stoppedStreamExitsWithoutTraceOrRelaunch()
    {
        test::VirtualScheduler clock;
        auto* launcher = installRecordingLauncher();
        AdapterFixture fixture;
        QList<QJsonObject> received;
        const auto engine = streamingEngine(clock, fixture, test::standInStream::recordsItsPidThenStreams(), received);
        QVERIFY(engine);
        engine->start();
        clock.drainBackground();
        // The script closes its pid file before it prints the state, so once the state is here the
        // file is complete.
        QTRY_COMPARE_WITH_TIMEOUT(delivered(clock, received).size(), qsizetype(1), childTimeoutMs);
        QFile pidFile(fixture.path(QStringLiteral("pid")));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(pidFile.readAll().trimmed());
        QVERIFY(QFileInfo::exists(proc));

        engine->stop();

        // The /proc entry disappears only when the process has ended and been reaped, so this also
        // rules out a zombie.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(proc), childTimeoutMs);
        // Well past the two-second delay, so a relaunch would have shown up by now.
        clock.advance(5);
        QCOMPARE(launcher->starts.size(), 1);
        QVERIFY(log_->lines.isEmpty());
    }

    void stopDuringTheRelaunchDelayCancelsIt()
    {
        test::VirtualScheduler clock;
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        ProbeResult probed = probe(clock, fixture.locations());
        QVERIFY(probed.engine);
        probed.engine->start();
        clock.drainBackground();
        QVERIFY(launcher->lastStarted());

        // The exit sets a relaunch for two seconds later, and the stop that follows has to cancel
        // it.
        launcher->lastStarted()->exit(0);
        probed.engine->stop();
        probed.engine->start(); // a new stream at once, after its own sweep
        clock.drainBackground();
        // Reaches the moment of the cancelled relaunch; had it survived, a third stream would be
        // counted below.
        clock.advance(2);

        QCOMPARE(launcher->started.size(), 2);
        // The second stream is still running, so the old delay did not disturb it either.
        QVERIFY(launcher->started.last().process);
    }

    void streamLaunchFailureIsLoggedAndNotRetried()
    {
        test::VirtualScheduler clock;
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        launcher->startFailure = QStringLiteral("execve failed");
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        ProbeResult probed = probe(clock, fixture.locations());
        QVERIFY(probed.engine);

        probed.engine->start();
        clock.drainBackground();
        // Five times the relaunch delay: a launch that fails is final, unlike a stream that exits
        // after it was launched.
        clock.advance(10);

        QCOMPARE(launcher->failedStarts.size(), 1);
        QCOMPARE(log_->lines, QStringList{"Quorvel: failed to launch media adapter stream: execve failed"});
    }

    // Seeks are passed in whole microseconds, rounded to the nearest with halves going up:
    // 0.0000025 s is 2.5 and becomes 3, 2.4 becomes 2. Negative values and NaN become 0. 3600.25 s
    // gives 3600250000, which no longer fits a signed 32-bit integer and must be printed without
    // an exponent.
    void commandsAndSeeksLaunchTheAdapterOnce_data()
    {
        QTest::addColumn<EngineAction>("action");
        QTest::addColumn<QStringList>("arguments");
        using Command = MediaAdapterEngine::Command;
        // The inner lambdas capture by value because they run in the test function, after this one
        // has returned. Each is wrapped in EngineAction below, since a data row accepts only the
        // column's exact type.
        const auto send = [](Command command) { return [command](MediaAdapterEngine& e) { e.send(command); }; };
        const auto seek = [](double seconds) { return [seconds](MediaAdapterEngine& e) { e.seek(seconds); }; };
        QTest::newRow("toggle") << EngineAction(send(Command::togglePlayPause)) << QStringList{"send", "2"};
        QTest::newRow("next") << EngineAction(send(Command::nextTrack)) << QStringList{"send", "4"};
        QTest::newRow("previous") << EngineAction(send(Command::previousTrack)) << QStringList{"send", "5"};
        QTest::newRow("seek 1.5 s") << EngineAction(seek(1.5)) << QStringList{"seek", "1500000"};
        QTest::newRow("seek a half microsecond up") << EngineAction(seek(0.0000025)) << QStringList{"seek", "3"};
        QTest::newRow("seek just below a half") << EngineAction(seek(0.0000024)) << QStringList{"seek", "2"};
        QTest::newRow("seek before the start") << EngineAction(seek(-4)) << QStringList{"seek", "0"};
        QTest::newRow("seek to not a number") << EngineAction(seek(std::nan(""))) << QStringList{"seek", "0"};
        QTest::newRow("seek an hour in") << EngineAction(seek(3600.25)) << QStringList{"seek", "3600250000"};
    }
    void commandsAndSeeksLaunchTheAdapterOnce()
    {
        QFETCH(EngineAction, action);
        QFETCH(QStringList, arguments);
        auto* launcher = installRecordingLauncher();
        AdapterFixture fixture;
        fixture.writeQuietAdapter();
        std::optional<MediaAdapterEngine::SetupError> error;
        const auto engine = MediaAdapterEngine::create(fixture.locations(), &error);
        QVERIFY(engine);

        action(*engine);

        // Comparing the whole list also proves that the adapter was launched exactly once, with
        // the script and framework paths ahead of the command.
        QCOMPARE(launcher->detached,
                 (QList<Launch>{{perl, QStringList{fixture.scriptPath(), engine->frameworkPath()} + arguments}}));
    }
};

QUORVEL_TEST(MediaAdapterEngineTest)
#include "tst_MediaAdapterEngine.moc"
