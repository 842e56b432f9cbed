/*
 * Checks that a lease passes runs on to a launcher until it is withdrawn, and that a withdrawal
 * waits for a run in progress. Two tests withdraw by hand; the last leaves it to the end of a
 * backend scope. A refused run shows as a false result and never reaches the launcher.
 */
#include "platform/BackendScope.h"
#include "platform/ProcessLauncherLease.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/TestRegistry.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <thread>

using namespace quorvel;
using namespace quorvel::platform;

// Work off the main thread keeps the launcher only as long as the backends live.
class ProcessLauncherLeaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsUntilWithdrawn()
    {
        test::SimulatedProcessLauncher launcher;
        ProcessLauncherLease lease(launcher);
        QVERIFY(lease.run({QStringLiteral("/bin/true"), {}}));
        lease.withdraw();
        QVERIFY(!lease.run({QStringLiteral("/bin/true"), {}}));
        QCOMPARE(launcher.runs.size(), 1);
    }

    void withdrawingWaitsForTheRunUnderWay()
    {
        test::SimulatedProcessLauncher launcher;
        QSemaphore running;
        QSemaphore release;
        launcher.onRun = [&](const ProcessRequest&) {
            running.release();
            release.acquire();
            return ProcessOutcome{true};
        };
        ProcessLauncherLease lease(launcher);
        std::thread worker([&] { lease.run({QStringLiteral("/usr/bin/perl"), {}}); });
        // Blocks until the worker is inside onRun. Without this the withdrawal could come first,
        // and the run would be refused instead of waited for.
        running.acquire();
        std::atomic<bool> withdrawn = false;
        std::thread quitting([&] {
            lease.withdraw();
            withdrawn = true;
        });
        // The withdrawal cannot complete while the run holds the launcher.
        QVERIFY(!QTest::qWaitFor([&] { return withdrawn.load(); }, 100));
        // Lets onRun return, which ends the run and frees the withdrawal. Both threads use locals
        // of this test by reference, so they are joined before it returns.
        release.release();
        worker.join();
        quitting.join();
        QVERIFY(withdrawn);
    }

    void theBackendScopeWithdrawsTheInstalledLaunchersLease()
    {
        // Declared outside the block so that the lease outlives the scope and can still be asked
        // afterwards.
        std::shared_ptr<ProcessLauncherLease> lease;
        {
            BackendScope scope;
            scope.install<ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
            lease = ProcessLauncherLease::onInstalled();
            QVERIFY(lease->run({QStringLiteral("/bin/true"), {}}));
        }
        QVERIFY(!lease->run({QStringLiteral("/bin/true"), {}}));
    }
};

QUORVEL_TEST(ProcessLauncherLeaseTest)
#include "tst_ProcessLauncherLease.moc"
