/*
 * Starts real children, through /bin/sh or perl, in the launcher's three ways. run blocks and
 * returns the whole outcome, start hands back a process object that reports output and exit by
 * signals, and launchDetached tells only whether the launch worked. Streamed and detached children
 * are followed with signal spies and QTRY macros, which keep the event loop turning while they
 * wait. Each way is also tried with a program that does not exist.
 */
#include "platform/linux/QProcessLauncher.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace quorvel;
using platform::ProcessOutput;
using platform::ProcessRequest;

namespace {

// Real children are waited for on the real event loop; this only bounds a hung test.
constexpr int childTimeoutMs = 10000;

// Wraps a script for run with a chosen fate for each output stream. The request's output limit
// stays at its default, so a test that needs a small limit builds its own request.
ProcessRequest shell(const QString& script, ProcessOutput out, ProcessOutput err)
{
    return ProcessRequest{QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, out, err};
}

} // namespace

class QProcessLauncherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runReportsStatusAndOnlyTheCapturedStreams_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("captureOut");
        QTest::addColumn<bool>("captureErr");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<int>("status");
        // Each stream gets its own text, and the status is neither 0 nor 1, so swapped streams or
        // a made-up status would show. The doubled backslash leaves \n for the shell's printf,
        // which turns it into the newline expected in "to err\n".
        const QString both = QStringLiteral("printf 'to out'; printf 'to err\\n' >&2; exit 3");
        QTest::newRow("both captured") << both << true << true << QByteArray("to out") << QByteArray("to err\n") << 3;
        QTest::newRow("stderr only, like a self-test") << both << false << true << QByteArray() << QByteArray("to err\n") << 3;
        QTest::newRow("nothing captured") << both << false << false << QByteArray() << QByteArray() << 3;
        QTest::newRow("silent success") << QStringLiteral("exit 0") << true << true << QByteArray() << QByteArray() << 0;
        // cat ends only when its input does, so a stdin left open without a writer would hang this
        // child. Getting just "done\n" shows that the input was both empty and closed.
        QTest::newRow("child reading stdin sees its end")
            << QStringLiteral("cat; echo done") << true << false << QByteArray("done\n") << QByteArray() << 0;
    }

    void runReportsStatusAndOnlyTheCapturedStreams()
    {
        QFETCH(QString, script);
        QFETCH(bool, captureOut);
        QFETCH(bool, captureErr);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(int, status);
        platform::linux_backend::QProcessLauncher launcher;
        const auto outcome = launcher.run(shell(script, captureOut ? ProcessOutput::capture : ProcessOutput::discard,
                                                captureErr ? ProcessOutput::capture : ProcessOutput::discard));
        QVERIFY(outcome.launched);
        QCOMPARE(outcome.exitStatus, status);
        QVERIFY(!outcome.crashed);
        QCOMPARE(outcome.standardOutput, out);
        QCOMPARE(outcome.standardError, err);
        // Output discarded on request does not count as truncated: the row that captures nothing
        // loses both texts and still expects false here.
        QVERIFY(!outcome.outputTruncated);
    }

    void runOfAMissingProgramIsALaunchFailure()
    {
        platform::linux_backend::QProcessLauncher launcher;
        const auto outcome = launcher.run({QStringLiteral("/nonexistent/perl"), {}, ProcessOutput::capture, ProcessOutput::capture});
        // A program that cannot be started is told by launched and launchError, not by an exit
        // status that could be mistaken for the child's own.
        QVERIFY(!outcome.launched);
        QVERIFY(!outcome.launchError.isEmpty());
    }

    void runCapsAFloodOfOutputWithoutStallingTheChild()
    {
        platform::linux_backend::QProcessLauncher launcher;
        // The child writes 8,000,000 bytes to stderr against a limit of 65,536. That is far more
        // than a pipe holds, so the launcher has to go on reading past the limit and drop the
        // excess; otherwise the child would block in its write and never reach "end" or exit 7.
        ProcessRequest request{QStringLiteral("/usr/bin/perl"),
                               {QStringLiteral("-e"), QStringLiteral("print STDERR 'x' x 8_000_000; print 'end'; exit 7")},
                               ProcessOutput::capture, ProcessOutput::capture, 64 * 1024};
        const auto outcome = launcher.run(request);
        QVERIFY(outcome.launched);
        QCOMPARE(outcome.exitStatus, 7);
        QCOMPARE(outcome.standardError.size(), qsizetype(64 * 1024));
        // Three bytes on stdout arrive whole although stderr has hit its limit, so the limit
        // counts for each stream by itself, and one stream over it is enough to set
        // outputTruncated.
        QCOMPARE(outcome.standardOutput, QByteArray("end"));
        QVERIFY(outcome.outputTruncated);
    }

    void runTellsAChildKilledByASignal()
    {
        platform::linux_backend::QProcessLauncher launcher;
        // $$ is the shell's own process id, so the shell itself dies of SIGTERM. The exit status
        // then carries the signal number, 15, and only crashed tells this apart from a plain "exit
        // 15".
        const auto outcome = launcher.run(shell(QStringLiteral("kill -TERM $$"), ProcessOutput::discard, ProcessOutput::discard));
        QVERIFY(outcome.launched);
        QVERIFY(outcome.crashed);
        QCOMPARE(outcome.exitStatus, 15);
    }

    void streamDeliversChunksAsTheyComeAndThenTheExit()
    {
        // The child writes half a line, then blocks until the test has seen it, so the first chunk
        // provably ends inside a line and arrives while the child still runs.
        QTemporaryDir dir;
        // Opening a FIFO for reading blocks until someone opens it for writing, which is what
        // holds the child in the middle of its line.
        const QString fifo = dir.filePath(QStringLiteral("go"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        platform::linux_backend::QProcessLauncher launcher;
        // $|=1 makes perl flush after each print. Without it the first half line would sit in
        // perl's buffer while the child waits on the FIFO, and the test would wait for a chunk
        // that never comes.
        auto started = launcher.start(QStringLiteral("/usr/bin/perl"),
                                      {QStringLiteral("-e"),
                                       QStringLiteral("$|=1; print '{\"type\":\"da'; open(my $f, '<', $ARGV[0]); <$f>; "
                                                      "print qq(ta\"}\\n{\"type\"); print STDERR 'noise'; exit 4"),
                                       fifo});
        QVERIFY(started.process);
        QVERIFY(started.process->isRunning());
        // Both spies are attached before the event loop runs again, so that neither the first
        // chunk nor an early exit is missed.
        QSignalSpy chunks(started.process.get(), &platform::ChildProcess::outputReceived);
        QSignalSpy exits(started.process.get(), &platform::ChildProcess::exited);

        QVERIFY(chunks.wait(childTimeoutMs));
        // Takes the first chunk out of the spy, so that the ones left add up to just what was
        // written after the release.
        QCOMPARE(chunks.takeFirst().at(0).toByteArray(), QByteArray("{\"type\":\"da"));
        QVERIFY(exits.isEmpty());
        // Opening the write end completes the child's blocked open, and the line written lets its
        // single read return.
        QFile release(fifo);
        QVERIFY(release.open(QIODevice::WriteOnly));
        release.write("go\n");
        release.close();

        // Waits for the exit and only then collects the output, so the comparison below also
        // requires that the last output is delivered before exited is emitted. The number of
        // chunks is left open because a pipe may split or join writes.
        QTRY_COMPARE_WITH_TIMEOUT(exits.size(), 1, childTimeoutMs);
        QByteArray rest;
        for (const auto& chunk : chunks)
            rest += chunk.at(0).toByteArray();
        QCOMPARE(rest, QByteArray("ta\"}\n{\"type\"")); // stderr never mixes in
        QCOMPARE(exits.first().at(0).toInt(), 4);
        QCOMPARE(exits.first().at(1).toBool(), false);
        QVERIFY(!started.process->isRunning());
    }

    void terminateEndsAStreamWithTheSignal()
    {
        platform::linux_backend::QProcessLauncher launcher;
        // exec replaces the shell with sleep under the same process id, so the signal reaches
        // sleep itself and no grandchild is left behind.
        auto started = launcher.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 60")});
        QVERIFY(started.process);
        QSignalSpy exits(started.process.get(), &platform::ChildProcess::exited);
        started.process->terminate();
        QVERIFY(exits.wait(childTimeoutMs));
        // The exit signal follows the same convention as run: first the signal number, then true
        // for a child that was killed.
        QCOMPARE(exits.first().at(0).toInt(), 15);
        QCOMPARE(exits.first().at(1).toBool(), true);
    }

    void droppingARunningStreamEndsAndReapsItsChild()
    {
        QTemporaryDir dir;
        const QString pidFile = dir.filePath(QStringLiteral("pid"));
        platform::linux_backend::QProcessLauncher launcher;
        // With sh -c the first argument after the script becomes $0, so the path gets in without
        // being quoted into the script. exec keeps the process id, so the number written stays
        // valid for sleep.
        auto started = launcher.start(QStringLiteral("/bin/sh"),
                                      {QStringLiteral("-c"), QStringLiteral("echo $$ > \"$0\"; exec sleep 60"), pidFile});
        QVERIFY(started.process);
        // The redirection creates the file before echo fills it, so waiting for mere existence
        // could read an empty id.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, childTimeoutMs);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(file.readAll().trimmed());
        QVERIFY(QFileInfo::exists(proc));

        // Destroying the process object is the only thing that ends this child early; left alone
        // it would sleep for 60 seconds, well past the timeout.
        started.process.reset();
        // Gone from /proc only once it has ended and been reaped (a zombie would still be listed).
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(proc), childTimeoutMs);
    }

    void startOfAMissingProgramGivesTheReason()
    {
        platform::linux_backend::QProcessLauncher launcher;
        auto started = launcher.start(QStringLiteral("/nonexistent/perl"), {});
        // start has no outcome to return, so a failed launch is a null process with the reason
        // beside it. Callers must check the pointer before they connect to its signals.
        QVERIFY(!started.process);
        QVERIFY(!started.launchError.isEmpty());
    }

    void detachedLaunchRunsOnItsOwn()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath(QStringLiteral("ran"));
        platform::linux_backend::QProcessLauncher launcher;
        QVERIFY(launcher.launchDetached(QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), QStringLiteral("echo noise; touch \"$0\""), marker}));
        // The return value only says that the child was started. The marker, whose path reaches
        // the script as $0, proves that it also ran past its echo to the end.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), childTimeoutMs);
        QVERIFY(!launcher.launchDetached(QStringLiteral("/nonexistent/perl"), {}));
    }
};

QUORVEL_TEST(QProcessLauncherTest)
#include "tst_QProcessLauncher.moc"
