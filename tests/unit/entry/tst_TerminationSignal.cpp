/*
 * Raises real termination signals in the test process and checks that they arrive as a Qt signal
 * instead of ending it. The handlers go in once, in initTestCase, before a test raises anything.
 * Each test then builds its own watcher, and those that wait for a report give the event loop up
 * to five seconds. The last test reads a child's signal masks to see that none of this is
 * inherited.
 */
#include "app/TerminationSignal.h"
#include "support/TestRegistry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace quorvel;

namespace {

// The mask a /proc/<pid>/status line such as "SigBlk:\t0000000000004000" holds.
quint64 signalMask(const QString& status, const QString& field)
{
    // MultilineOption lets ^ and $ match at each line of the text. A field that isn't found
    // captures nothing and converts to 0.
    const QRegularExpression line(QStringLiteral("^%1:\\s*([0-9a-f]+)$").arg(field),
                                  QRegularExpression::MultilineOption);
    return line.match(status).captured(1).toULongLong(nullptr, 16);
}

quint64 caughtBits()
{
    // Bit n - 1 stands for signal n: SIGTERM is 15, so it sets 0x4000.
    quint64 bits = 0;
    for (const int signal : TerminationSignal::caught)
        bits |= quint64(1) << (signal - 1);
    return bits;
}

} // namespace

class TerminationSignalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(TerminationSignal::install()); }

    void aSignalBecomesAReportOnTheEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aSignalBecomesAReportOnTheEventLoop()
    {
        QFETCH(int, signal);
        TerminationSignal termination;
        QVERIFY(termination.isWatching());
        QSignalSpy received(&termination, &TerminationSignal::received);
        QCOMPARE(::raise(signal), 0); // the process lives on: the signal is caught
        QVERIFY(received.wait(5000));
    }

    void aSigtermBeforeTheWatcherExistsIsKept()
    {
        // No watcher is alive yet, so the signal has to be held until one is constructed.
        QCOMPARE(::raise(SIGTERM), 0);
        TerminationSignal termination;
        QSignalSpy received(&termination, &TerminationSignal::received);
        QVERIFY(received.wait(5000));
    }

    void childProcessesKeepTheDefaultActions()
    {
        TerminationSignal termination;
        QProcess child;
        child.start(QStringLiteral("cat"), {QStringLiteral("/proc/self/status")});
        QVERIFY(child.waitForFinished(5000));
        const QString status = QString::fromLatin1(child.readAllStandardOutput());
        // Without this check, empty output would parse as 0 and pass all three comparisons.
        QVERIFY(status.contains(QStringLiteral("SigBlk:")));
        QCOMPARE(signalMask(status, QStringLiteral("SigBlk")) & caughtBits(), quint64(0));
        QCOMPARE(signalMask(status, QStringLiteral("SigIgn")) & caughtBits(), quint64(0));
        QCOMPARE(signalMask(status, QStringLiteral("SigCgt")) & caughtBits(), quint64(0));
    }
};

QUORVEL_TEST(TerminationSignalTest)
#include "tst_TerminationSignal.moc"
