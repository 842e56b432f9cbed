/*
 * Drives the simulated backends from both sides: as the program would, by copying, requesting or
 * starting, and as the desktop would, by answering, mounting or changing screens. Each test makes
 * its own backend, and only the launcher test goes through the platform registry, which it empties
 * again at the end. Answers and signals are checked right after the call that causes them, with no
 * event loop in between.
 */
#include "platform/Platform.h"
#include "support/SimulatedApplicationShell.h"
#include "support/SimulatedFileBookmarks.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedPasteboard.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedSystemSound.h"
#include "support/SimulatedThumbnailer.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

// The simulated backends keep the contracts that other tests rely on when they stand in for the
// desktop.
class SimulatedPlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasteboardCountsEveryChangeFromEitherSide()
    {
        test::SimulatedPasteboard pasteboard;
        const int start = pasteboard.changeCount();
        pasteboard.copyText(QStringLiteral("secret"), {platform::pasteboardType::concealed});
        QVERIFY(pasteboard.types().contains(platform::pasteboardType::concealed));
        pasteboard.clearContents();
        pasteboard.writePngData("png");
        // Three calls raise the count by two, so it does not simply count calls. A test that waits
        // for a change should compare with an earlier count instead of expecting a fixed step.
        QCOMPARE(pasteboard.changeCount(), start + 2);
        // The concealed marker and the text went with clearContents; only what was written
        // afterwards is left.
        QCOMPARE(pasteboard.types(), QStringList{platform::pasteboardType::png});
        QVERIFY(!pasteboard.text());
    }

    void lateAnswersForAGoneOwnerAreDropped()
    {
        test::SimulatedNetworkSession session;
        test::SimulatedThumbnailer thumbnailer;
        int answers = 0;
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/a.png"));
        {
            // The owner dies with both requests still open. The callbacks must not run after that,
            // since in real use they would reach into the destroyed owner.
            QObject owner;
            session.get(platform::NetworkRequest{QUrl(QStringLiteral("https://x.example")), {}, 10, 100}, &owner,
                        [&](platform::NetworkReply) { ++answers; });
            thumbnailer.requestThumbnail(file, {80, 80}, 2, &owner, [&](std::optional<QImage>) { ++answers; });
        }
        session.respondToOldest(test::SimulatedNetworkSession::ok("{}"));
        // A dropped answer still settles its request: respond reports that it found one, and
        // pending is empty. requests keeps the call as a record for the test.
        QVERIFY(thumbnailer.respond(file, std::nullopt));
        QCOMPARE(answers, 0);
        QVERIFY(session.pending.isEmpty());
        QCOMPARE(session.requests.size(), 1);
    }

    void bookmarksOfGoneFilesResolveToNothing()
    {
        test::SimulatedFileBookmarks bookmarks;
        // The space in the name checks that a path needing escapes in a URL survives the round
        // trip.
        const QUrl file = QUrl::fromLocalFile(QStringLiteral("/home/u/a b.txt"));
        const auto stored = bookmarks.bookmark(file);
        QVERIFY(stored);
        QCOMPARE(bookmarks.resolve(*stored), std::optional<QUrl>(file));
        bookmarks.gone.insert(file);
        // The stored bookmark is unchanged; only the file counts as gone. Data that never was a
        // bookmark ends the same way, with no URL.
        QVERIFY(!bookmarks.resolve(*stored));
        QVERIFY(!bookmarks.resolve("not a bookmark"));
    }

    void startedChildrenStayDrivableUntilTheProgramDropsThem()
    {
        // install takes ownership and returns a plain pointer, which the test keeps to play the
        // child's side while the program's side goes through get.
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        auto started = platform::get<platform::ProcessLauncher>().start(QStringLiteral("/usr/bin/perl"), {QStringLiteral("x")});
        QSignalSpy chunks(started.process.get(), &platform::ChildProcess::outputReceived);
        launcher->lastStarted()->write("line\n");
        QCOMPARE(chunks.size(), 1);
        started.process.reset();
        // Once the program drops the process, lastStarted gives null instead of a dangling
        // pointer, so a test has to drive the child before that.
        QVERIFY(!launcher->lastStarted());
        launcher->startFailure = QStringLiteral("no perl");
        QCOMPARE(platform::get<platform::ProcessLauncher>().start(QStringLiteral("/usr/bin/perl"), {}).launchError, QStringLiteral("no perl"));
        // Takes the simulated launcher out of the registry so that it does not leak into later
        // tests. The launcher pointer must not be used after this.
        platform::Registry<platform::ProcessLauncher>::install(nullptr);
    }

    void screensAndWorkspaceAnnounceWhatTheTestChanges()
    {
        test::SimulatedScreens screens;
        QSignalSpy changed(&screens, &platform::Screens::screensChanged);
        // The last two numbers are the top inset and the notch width. With a frame of 1512 and a
        // notch of 185, the areas on either side share 1327, and the check below takes them away
        // again to get 185.
        screens.setScreens({test::SimulatedScreens::notched({0, 0, 1512, 982}, 32, 185)});
        QCOMPARE(changed.size(), 1);
        const auto main = screens.mainScreen();
        QVERIFY(main);
        QCOMPARE(main->frame.width() - main->auxiliaryTopLeftArea->width() - main->auxiliaryTopRightArea->width(), 185.0);

        test::SimulatedWorkspace workspace;
        QSignalSpy mounted(&workspace, &platform::Workspace::volumeMounted);
        workspace.mount({QStringLiteral("Backup"), QUrl::fromLocalFile(QStringLiteral("/media/u/Backup"))});
        QCOMPARE(mounted.size(), 1);
        QCOMPARE(mounted.first().at(0).value<platform::VolumeNotification>().localizedName, std::optional<QString>(QStringLiteral("Backup")));
    }
};

QUORVEL_TEST(SimulatedPlatformTest)
#include "tst_SimulatedPlatform.moc"
