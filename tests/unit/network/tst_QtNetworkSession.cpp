/*
 * Runs `QtNetworkSession` against a `LocalHttpServer` and compares both the reply handed back and
 * the requests the server recorded. Two loops have to turn for an answer to arrive: the real Qt
 * event loop carries the socket traffic, and the virtual main queue then runs the callback, so
 * `fetch` waits with `waitUntil`, which pumps both. Tests that care about the moment between those
 * two steps call `get` themselves. A new virtual clock is set up before each test and destroyed
 * after it.
 */
#include "LocalHttpServer.h"

#include "platform/linux/QtNetworkSession.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <memory>

using namespace quorvel;
using platform::linux_backend::QtNetworkSession;
using Mode = test::CannedReply::Mode;

namespace {
// The defaults stay out of the way of tests that are not about limits. `timeoutSeconds` is the
// session's own timeout in seconds, while the wait in `fetch` is the test's patience in
// milliseconds; a timeout test needs the first to be clearly shorter.
platform::NetworkRequest requestFor(const QUrl& url, qint64 maxReplyBytes = 1024 * 1024, double timeoutSeconds = 5)
{
    platform::NetworkRequest request;
    request.url = url;
    request.maxReplyBytes = maxReplyBytes;
    request.timeoutSeconds = timeoutSeconds;
    return request;
}
} // namespace

// The Qt backend against a real HTTP server on the loopback.
class QtNetworkSessionTest : public QObject {
    Q_OBJECT

    // Sends `request` and waits for its answer (delivered through the virtual main queue).
    std::optional<platform::NetworkReply> fetch(QtNetworkSession& session, const platform::NetworkRequest& request,
                                                int waitMs = 5000)
    {
        // Still empty after the wait means the callback never ran, which is different from a reply
        // that carries an error. Tests therefore check `reply` itself before looking inside it.
        std::optional<platform::NetworkReply> reply;
        session.get(request, this, [&](platform::NetworkReply r) { reply = std::move(r); });
        test::waitUntil(*clock_, [&] { return reply.has_value(); }, waitMs);
        return reply;
    }

    // Optional so that each test gets a newly built clock; it may be dereferenced only between
    // `init` and `cleanup`.
    std::optional<test::VirtualScheduler> clock_;

private Q_SLOTS:
    void init() { clock_.emplace(); }
    void cleanup() { clock_.reset(); }

    // An HTTP error status is still a reply: 403, 404 and 500 are expected with `error` unset and
    // the body intact. The last row covers a body of zero bytes.
    void sendsItsHeadersAndHandsBackAnyStatusWithItsBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ok") << 200 << QByteArray(R"({"tag_name":"v1.0"})");
        QTest::newRow("rate limited") << 403 << QByteArray(R"({"message":"API rate limit exceeded"})");
        QTest::newRow("missing") << 404 << QByteArray("Not Found");
        QTest::newRow("server error") << 500 << QByteArray();
    }
    void sendsItsHeadersAndHandsBackAnyStatusWithItsBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        test::LocalHttpServer server;
        server.answer("/release", {status, body, {{"X-Served-By", "canned"}}});
        QtNetworkSession session;
        // The server looks replies up by the part before '?', so this finds the one registered for
        // "/release", while the recorded target keeps the query.
        platform::NetworkRequest request = requestFor(server.url(QStringLiteral("/release?per_page=1")));
        request.headers = {{"User-Agent", "Quorvel/0.9.0"}, {"Accept", "application/vnd.github+json"}};

        const auto reply = fetch(session, request);

        QVERIFY(reply);
        QCOMPARE(reply->error, std::nullopt);
        QCOMPARE(reply->statusCode, std::optional<int>(status));
        QCOMPARE(reply->body, body);
        // The pair is compared byte for byte, so the header name has to come back in the case it
        // was sent.
        QVERIFY(reply->headers.contains(qMakePair(QByteArray("X-Served-By"), QByteArray("canned"))));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, QByteArray("GET"));
        QCOMPARE(server.requests[0].target, QByteArray("/release?per_page=1"));
        QCOMPARE(server.requests[0].header("User-Agent"), QByteArray("Quorvel/0.9.0"));
        QCOMPARE(server.requests[0].header("Accept"), QByteArray("application/vnd.github+json"));
    }

    void keepsNoCookiesBetweenRequests()
    {
        test::LocalHttpServer server;
        server.answer("/", {200, "{}", {{"Set-Cookie", "session=abc; Path=/"}}});
        QtNetworkSession session;
        QVERIFY(fetch(session, requestFor(server.url(QStringLiteral("/")))));
        QVERIFY(fetch(session, requestFor(server.url(QStringLiteral("/")))));
        QCOMPARE(server.requests.size(), 2);
        // `header` returns an empty array when the name is absent. The cookie's path covers the
        // second request, so a session that stored it would send it here.
        QCOMPARE(server.requests[1].header("Cookie"), QByteArray());
    }

    void replySizeIsLimitedWhetherOrNotTheLengthIsDeclared_data()
    {
        QTest::addColumn<test::CannedReply>("canned");
        QTest::addColumn<bool>("fits");
        // Has to match the limit the test passes to `requestFor`: 102400 bytes fit, 102401 do not.
        // With a declared length the excess shows in the headers; without one it shows only as the
        // body comes in.
        const qint64 limit = 100 * 1024;
        QTest::newRow("exactly the limit") << test::CannedReply{200, QByteArray(limit, 'a')} << true;
        QTest::newRow("one byte over, declared") << test::CannedReply{200, QByteArray(limit + 1, 'a')} << false;
        QTest::newRow("one byte over, undeclared")
            << test::CannedReply{200, QByteArray(limit + 1, 'a'), {}, Mode::withoutLength} << false;
        QTest::newRow("far over, undeclared")
            << test::CannedReply{200, QByteArray(8 * 1024 * 1024, 'a'), {}, Mode::withoutLength} << false;
        QTest::newRow("over, on an error status") << test::CannedReply{500, QByteArray(limit * 3, 'e')} << false;
    }
    void replySizeIsLimitedWhetherOrNotTheLengthIsDeclared()
    {
        QFETCH(test::CannedReply, canned);
        QFETCH(bool, fits);
        test::LocalHttpServer server;
        server.answer("/big", canned);
        QtNetworkSession session;

        const auto reply = fetch(session, requestFor(server.url(QStringLiteral("/big")), 100 * 1024));

        QVERIFY(reply);
        if (fits) {
            QCOMPARE(reply->error, std::nullopt);
            QCOMPARE(reply->body, canned.body);
        } else {
            QCOMPARE(reply->error, std::optional<QString>(QtNetworkSession::replyTooLargeError()));
            // Bytes that came in before the limit was crossed are not handed over as a partial
            // body.
            QVERIFY(reply->body.isEmpty());
        }
    }

    void aServerThatNeverAnswersTimesOut()
    {
        test::LocalHttpServer server;
        server.answer("/silent", {200, {}, {}, Mode::neverAnswer});
        QtNetworkSession session;

        // The session should give up after 0.3 seconds, well inside the 3000 ms wait, so an answer
        // here comes from its timeout and not from the test running out of patience.
        const auto reply = fetch(session, requestFor(server.url(QStringLiteral("/silent")), 1024, 0.3), 3000);

        QVERIFY(reply);
        QCOMPARE(reply->error, std::optional<QString>(QtNetworkSession::timedOutError()));
        QCOMPARE(reply->statusCode, std::nullopt);
        // The request did reach the server, so the timeout was spent waiting for a reply and not
        // for a connection.
        QCOMPARE(server.requests.size(), 1);
    }

    void aRefusedConnectionIsAnError()
    {
        QtNetworkSession session;
        const QUrl closed(QStringLiteral("http://127.0.0.1:%1/").arg(test::LocalHttpServer::closedPort()));

        const auto reply = fetch(session, requestFor(closed));

        QVERIFY(reply);
        QVERIFY(reply->error);
        // Only the presence of a message is required here, not its wording.
        QVERIFY(!reply->error->isEmpty());
        QCOMPARE(reply->statusCode, std::nullopt);
    }

    void onlyWebAddressesAreFetchedAndTheAnswerIsNeverImmediate()
    {
        QtNetworkSession session;
        std::optional<platform::NetworkReply> reply;
        // Calls `get` directly because `fetch` pumps the main queue and would hide whether the
        // callback ran inside the call.
        session.get(requestFor(QUrl(QStringLiteral("file:///etc/hostname"))), this,
                    [&](platform::NetworkReply r) { reply = std::move(r); });
        QVERIFY(!reply);
        // Draining the virtual queue once, without the real event loop, has to be enough to
        // deliver the refusal.
        clock_->runUntilIdle();
        QVERIFY(reply);
        QVERIFY(reply->error);
        QVERIFY(reply->body.isEmpty());
    }

    // A redirect may move to https anywhere or stay within the origin asked for; it never takes the
    // request to plain http somewhere else.
    void redirectsAreFollowedOnlyWhereTheyCannotDowngrade_data()
    {
        // The rows hold labels instead of addresses because the ports are known only once the
        // servers in the test body are listening.
        QTest::addColumn<QString>("target"); // "same origin", "other http origin", "https"
        QTest::addColumn<bool>("followed");
        QTest::newRow("same origin") << "same origin" << true;
        QTest::newRow("plain http elsewhere") << "other http origin" << false;
        QTest::newRow("https elsewhere") << "https" << true;
    }
    void redirectsAreFollowedOnlyWhereTheyCannotDowngrade()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        test::LocalHttpServer server;
        // Same host as `server` but another port, which makes it a different origin.
        test::LocalHttpServer elsewhere;
        server.answer("/new", {200, "moved here"});
        elsewhere.answer("/new", {200, "moved elsewhere"});
        // A relative location resolves against the address asked for, so it stays within the
        // origin.
        QByteArray location = "/new";
        if (target == QLatin1String("other http origin"))
            location = elsewhere.url(QStringLiteral("/new")).toEncoded();
        else if (target == QLatin1String("https"))
            location = QByteArray("https://127.0.0.1:") + QByteArray::number(test::LocalHttpServer::closedPort()) + "/new";
        server.answer("/old", {302, {}, {{"Location", location}}});
        QtNetworkSession session;

        const auto reply = fetch(session, requestFor(server.url(QStringLiteral("/old"))));

        QVERIFY(reply);
        // Holds for every row. For the refused redirect it shows that the second request was never
        // sent, not merely that its answer was discarded.
        QCOMPARE(elsewhere.requests.size(), 0);
        if (!followed) {
            QCOMPARE(reply->error, std::optional<QString>(QtNetworkSession::redirectRefusedError()));
        } else if (target == QLatin1String("same origin")) {
            QCOMPARE(reply->error, std::nullopt);
            QCOMPARE(reply->body, QByteArray("moved here"));
        } else {
            // Nothing listens there, but the redirect was taken: the failure is the connection's.
            QVERIFY(reply->error);
            QVERIFY(reply->error != std::optional<QString>(QtNetworkSession::redirectRefusedError()));
        }
    }

    void anAnswerForAGoneContextIsDropped_data()
    {
        QTest::addColumn<bool>("replyArrivedFirst");
        QTest::newRow("gone while the request is under way") << false;
        QTest::newRow("gone before the answer is handed over") << true;
    }
    void anAnswerForAGoneContextIsDropped()
    {
        QFETCH(bool, replyArrivedFirst);
        test::LocalHttpServer server;
        server.answer("/", {200, "{}"});
        QtNetworkSession session;
        // Held by pointer so that the context can be destroyed in the middle of the test.
        auto owner = std::make_unique<QObject>();
        bool called = false;
        session.get(requestFor(server.url(QStringLiteral("/"))), owner.get(), [&](platform::NetworkReply) { called = true; });
        if (replyArrivedFirst) // the reply is in, but the main queue has not run yet
            QVERIFY(QTest::qWaitFor([&] { return clock_->pendingCount() > 0; }, 5000));
        // In the first row no event loop has run since `get`, so the request is still open. In the
        // second the delivery already sits in the virtual queue, which `qWaitFor` left undrained.
        owner.reset();

        // A later request to the same server, answered, shows the first one had every chance to be.
        QVERIFY(fetch(session, requestFor(server.url(QStringLiteral("/")))));
        // The `fetch` above also drained the virtual queue, so a delivery left there for the old
        // context would have run by now.
        QVERIFY(!called);
    }
};

QUORVEL_TEST(QtNetworkSessionTest)
#include "tst_QtNetworkSession.moc"
