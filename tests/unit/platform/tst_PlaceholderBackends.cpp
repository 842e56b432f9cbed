/*
 * Tests three placeholder backends: a network session that reports failure, a thumbnailer that
 * gives no image and a pasteboard that stays empty. A virtual clock holds back the queued
 * callbacks, so a test can check that nothing arrives during the call itself, then run the clock
 * until idle and look at the answer. Each callback is tied to an owner object and must not run
 * once that owner is destroyed.
 */
#include "platform/linux/EmptyPasteboard.h"
#include "platform/linux/IconOnlyThumbnailer.h"
#include "platform/linux/OfflineNetworkSession.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

namespace {
platform::NetworkRequest anyRequest()
{
    platform::NetworkRequest request;
    request.url = QUrl(QStringLiteral("https://api.example.org/x"));
    return request;
}
} // namespace

// The stand-ins for services not backed yet must fail the way a real one does, asynchronously, and
// respect the caller's lifetime.
class PlaceholderBackendsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void offlineRequestsFailLaterWithTheirReason()
    {
        // The clock is never passed to the session, yet running it delivers the reply, so it has
        // to exist before the request is made.
        test::VirtualScheduler clock;
        platform::linux_backend::OfflineNetworkSession session;
        QObject owner;
        std::optional<platform::NetworkReply> reply;
        session.get(anyRequest(), &owner, [&](platform::NetworkReply r) { reply = r; });
        QVERIFY(!reply);
        clock.runUntilIdle();
        QVERIFY(reply);
        QCOMPARE(reply->error, std::optional<QString>(QStringLiteral("network unavailable")));
        // An unset status code tells a request that got no response from one that a server
        // answered with an error.
        QVERIFY(!reply->statusCode);
        QVERIFY(reply->body.isEmpty());
    }

    void noThumbnailArrivesLaterSoTheIconIsShown()
    {
        test::VirtualScheduler clock;
        platform::linux_backend::IconOnlyThumbnailer thumbnailer;
        QObject owner;
        int answers = 0;
        // Starts out holding an image, so the empty optional at the end can only have come from
        // the callback.
        std::optional<QImage> image = QImage(1, 1, QImage::Format_ARGB32);
        thumbnailer.requestThumbnail(QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), {80, 80}, 2, &owner, [&](std::optional<QImage> i) {
            ++answers;
            image = i;
        });
        QCOMPARE(answers, 0);
        clock.runUntilIdle();
        QCOMPARE(answers, 1);
        QVERIFY(!image);
    }

    void answersForAnOwnerThatIsGoneAreDropped()
    {
        test::VirtualScheduler clock;
        bool called = false;
        {
            QObject owner;
            // The session is a temporary that dies with this statement, and the owner dies at the
            // closing brace, both before the clock runs.
            platform::linux_backend::OfflineNetworkSession().get(anyRequest(), &owner, [&](platform::NetworkReply) { called = true; });
            platform::linux_backend::IconOnlyThumbnailer().requestThumbnail(QUrl(), {80, 80}, 2, &owner,
                                                                            [&](std::optional<QImage>) { called = true; });
        }
        clock.runUntilIdle();
        QVERIFY(!called);
    }

    void emptyPasteboardNeverChangesEvenWhenWritten()
    {
        platform::linux_backend::EmptyPasteboard pasteboard;
        const int before = pasteboard.changeCount();
        pasteboard.clearContents();
        pasteboard.writeText(QStringLiteral("copied"));
        // Compared with its own earlier value, so the test does not fix the number at which the
        // count starts.
        QCOMPARE(pasteboard.changeCount(), before);
        QVERIFY(pasteboard.types().isEmpty());
        QVERIFY(!pasteboard.text());
        QVERIFY(!pasteboard.imagePngData());
        QVERIFY(pasteboard.fileUrls().isEmpty());
    }
};

QUORVEL_TEST(PlaceholderBackendsTest)
#include "tst_PlaceholderBackends.moc"
