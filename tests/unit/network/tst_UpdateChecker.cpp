/*
 * Tests `UpdateChecker` in two settings: first over real HTTP on the loopback, to check how
 * replies become states, then on a simulated network that answers only when told to, to check when
 * requests go out and what outcomes leave behind. A check runs from `checkNow` or `checkIfDue`
 * through the virtual main queue to the installed `NetworkSession`, and its reply ends in a
 * `State`, an available version and perhaps a new `lastUpdateCheck`. The network, workspace and
 * storage are not passed to the checker but put in place with `platform::install`, so that happens
 * before a checker is built.
 */
#include "LocalHttpServer.h"

#include "foundation/UserDefaults.h"
#include "platform/Platform.h"
#include "platform/linux/QtNetworkSession.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedLoginItem.h"
#include "support/SimulatedNetworkSession.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using State = UpdateChecker::State;

namespace {
// Serves both as the key for the canned reply and as the expected request target. A checker asking
// for another path would get the server's 404 fallback.
const QByteArray kLatestPath = "/repos/marlith/Quorvel/releases/latest";
// Shared by several causes when the user asked: a refused connection, a body that is not JSON and
// a reply over the size limit.
const QString kUnreachable = QStringLiteral("Couldn't reach GitHub. Check your connection.");
// For a body that is valid JSON but not an object with a text `tag_name`.
const QString kUnreadable = QStringLiteral("Couldn't read the release list.");

// The tag goes in exactly as given, with or without its "v": "1.3" yields an address ending in
// "/tag/1.3".
QUrl releasePage(const char* tag)
{
    return QUrl(QStringLiteral("https://github.com/marlith/Quorvel/releases/tag/") + QLatin1String(tag));
}

// A release as GitHub describes it, with other keys that are to be ignored.
QByteArray releaseBody(const char* tag, const QJsonValue& htmlUrl)
{
    // `htmlUrl` is a JSON value and not a string so that a row can supply a wrong type, such as
    // the number 42.
    const QJsonObject release{{"tag_name", tag}, {"html_url", htmlUrl}, {"draft", false}, {"assets", QJsonArray{}}};
    return QJsonDocument(release).toJson(QJsonDocument::Compact);
}

// Fresh preferences for every test, so `lastUpdateCheck` starts as never checked.
struct Preferences {
    // Members are initialised in the order they are declared: the storage is installed first, then
    // `defaults` is built, then `settings` takes a reference to it. Keep this order when adding or
    // moving members.
    test::MemoryDefaultsStorage* storage =
        platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
    UserDefaults defaults;
    AppSettings settings{defaults};
};
} // namespace

// One check against a real HTTP server on the loopback, through the Qt network backend.
class UpdateCheckerTest : public QObject {
    Q_OBJECT

    // Runs a check (user-initiated, or the silent one at launch) and waits for its outcome.
    static void checkAndWait(UpdateChecker& checker, bool userInitiated, test::VirtualScheduler& clock)
    {
        if (userInitiated)
            checker.checkNow();
        else
            checker.checkIfDue();
        // Lets the check start. The real event loop does not turn here, so a reply from the server
        // cannot have come in yet and the state must still be checking. Without the assertion
        // below, a check that never started would pass the wait at once.
        clock.runUntilIdle();
        QVERIFY(checker.state().isChecking());
        QVERIFY(test::waitUntil(clock, [&] { return !checker.state().isChecking(); }));
    }

private Q_SLOTS:
    // Runs once for the class, so one network session serves all rows; preferences, server and
    // checker are made anew in each test.
    void initTestCase()
    {
        platform::install<platform::LoginItemService>(std::make_unique<test::SimulatedLoginItem>());
        platform::install<platform::Workspace>(std::make_unique<test::SimulatedWorkspace>());
        platform::install<platform::NetworkSession>(std::make_unique<platform::linux_backend::QtNetworkSession>());
    }

    // `recordsTheCheck` is true exactly where the outcome is up to date or available. A failed
    // check leaves the stored time alone, so it does not count as the day's check.
    void outcomeOfACheck_data()
    {
        QTest::addColumn<test::CannedReply>("reply");
        QTest::addColumn<QString>("runningVersion");
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<State>("expected");
        QTest::addColumn<bool>("recordsTheCheck");

        // The leading "v" is dropped before comparing, so "v1.2.0" equals the running "1.2.0".
        QTest::newRow("v-tag equal to the running version")
            << test::CannedReply{200, releaseBody("v1.2.0", releasePage("v1.2.0").toString())}
            << "1.2.0" << true << State::upToDate() << true;
        // The second part decides, 3 against 2; that the tag has no third part does not matter.
        QTest::newRow("newer release, compared part by part")
            << test::CannedReply{200, releaseBody("1.3", releasePage("1.3").toString())}
            << "1.2.9" << false << State::available("1.3", releasePage("1.3")) << true;
        QTest::newRow("older release")
            << test::CannedReply{200, R"({"tag_name":"v0.8.5"})"} << "0.9.0" << true << State::upToDate() << true;
        // Parts compare as numbers, 10 against 9; as plain text "0.10.0" would sort before
        // "0.9.0". The reply names no page, so the general releases page is expected.
        QTest::newRow("0.10 is newer than 0.9")
            << test::CannedReply{200, R"({"tag_name":"v0.10.0"})"} << "0.9.0" << true
            << State::available("0.10.0", UpdateChecker::releasesPage()) << true;
        // The capital stays in the tag, and the release is then not taken as newer, although 1.0.0
        // would be newer than 0.9.0.
        QTest::newRow("only a lower-case v is dropped")
            << test::CannedReply{200, R"({"tag_name":"V1.0.0"})"} << "0.9.0" << true << State::upToDate() << true;
        // From here on the rows vary `html_url`. An unsuitable page does not spoil the check: the
        // version is still reported, with the general releases page in place of the given one.
        QTest::newRow("page that is not https")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("http://github.com/marlith/Quorvel/releases/tag/v1.0.0"))}
            << "0.9.0" << true << State::available("1.0.0", UpdateChecker::releasesPage()) << true;
        // Everything before the '@' is user information, so the host here is evil.example even
        // though the text begins like a GitHub address.
        QTest::newRow("page whose host hides behind a user part")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("https://github.com@evil.example/"))} << "0.9.0" << true
            << State::available("1.0.0", UpdateChecker::releasesPage()) << true;
        // The host only begins with "github.com"; the comparison has to cover the whole host name.
        QTest::newRow("page on another host")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("https://github.com.evil.example/marlith/Quorvel/releases"))}
            << "0.9.0" << true << State::available("1.0.0", UpdateChecker::releasesPage()) << true;
        // The right host is not enough: an explicit port other than the https default also leads
        // to the general page.
        QTest::newRow("page on another port")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("https://github.com:8443/marlith/Quorvel/releases"))}
            << "0.9.0" << true << State::available("1.0.0", UpdateChecker::releasesPage()) << true;
        // Host names ignore case, so this page is accepted. The expected address has the host in
        // lower case and the path unchanged.
        QTest::newRow("page on the host in capitals")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("https://GitHub.com/marlith/Quorvel/releases/tag/v1.0.0"))}
            << "0.9.0" << true
            << State::available("1.0.0", QUrl(QStringLiteral("https://github.com/marlith/Quorvel/releases/tag/v1.0.0"))) << true;
        QTest::newRow("page that is a script")
            << test::CannedReply{200, releaseBody("v1.0.0", QStringLiteral("javascript:alert(1)"))} << "0.9.0" << true
            << State::available("1.0.0", UpdateChecker::releasesPage()) << true;
        QTest::newRow("page that is not a text")
            << test::CannedReply{200, releaseBody("v1.0.0", 42)} << "0.9.0" << true
            << State::available("1.0.0", UpdateChecker::releasesPage()) << true;

        // 403 has a message of its own; the other error statuses below are reported by number.
        QTest::newRow("rate limited") << test::CannedReply{403, R"({"message":"API rate limit exceeded"})"} << "0.9.0"
                                      << true << State::failed("GitHub is rate-limiting; try again later.") << false;
        // A silent check still carries the message when GitHub answered with an error status.
        // Compare the silent row for a body that is not JSON, where the text is empty.
        QTest::newRow("server error, silent check")
            << test::CannedReply{500, "oops"} << "0.9.0" << false << State::failed("GitHub returned 500.") << false;
        QTest::newRow("not found") << test::CannedReply{404, R"({"message":"Not Found"})"} << "0.9.0" << true
                                   << State::failed("GitHub returned 404.") << false;
        // A 200 that is not JSON, such as a login page put in the way by a network, counts as not
        // having reached GitHub, unlike JSON of the wrong shape.
        QTest::newRow("not JSON") << test::CannedReply{200, "<html>captive portal</html>"} << "0.9.0" << true
                                  << State::failed(kUnreachable) << false;
        // Same reply as above, but nobody asked for the check: the state is still failed, only
        // without a text.
        QTest::newRow("not JSON, silent check")
            << test::CannedReply{200, "<html>captive portal</html>"} << "0.9.0" << false << State::failed({}) << false;
        // The entry inside would be a good release, but the top level has to be an object.
        QTest::newRow("JSON list") << test::CannedReply{200, R"([{"tag_name":"v1.0.0"}])"} << "0.9.0" << true
                                   << State::failed(kUnreadable) << false;
        // The number is not converted to text; a tag has to be a JSON string.
        QTest::newRow("tag that is a number") << test::CannedReply{200, R"({"tag_name":1.0})"} << "0.9.0" << true
                                              << State::failed(kUnreadable) << false;
        QTest::newRow("no tag") << test::CannedReply{200, R"({"name":"Quorvel 1.0"})"} << "0.9.0" << false
                                << State::failed(kUnreadable) << false;
        // The padding alone is 1048576 bytes, so the JSON around it takes the reply over the
        // limit. The body is well formed and names a newer version, which leaves its size as the
        // only reason to fail.
        QTest::newRow("reply over 1 MiB")
            << test::CannedReply{200, "{\"tag_name\":\"v1.0.0\",\"body\":\"" + QByteArray(1024 * 1024, 'x') + "\"}"}
            << "0.9.0" << true << State::failed(kUnreachable) << false;
    }
    void outcomeOfACheck()
    {
        QFETCH(test::CannedReply, reply);
        QFETCH(QString, runningVersion);
        QFETCH(bool, userInitiated);
        QFETCH(State, expected);
        QFETCH(bool, recordsTheCheck);
        test::VirtualScheduler clock;
        test::LocalHttpServer server;
        server.answer(kLatestPath, reply);
        Preferences preferences;
        // The base address has no path; the checker appends the one for the latest release.
        UpdateChecker checker(preferences.settings, server.url(), runningVersion);

        checkAndWait(checker, userInitiated, clock);

        QCOMPARE(checker.state(), expected);
        const bool available = expected.kind() == State::Kind::available;
        // Read separately from the state because the two can differ after a failure. With a new
        // checker there is no earlier version to keep, so only an available outcome gives one.
        QCOMPARE(checker.availableVersion(), available ? std::optional<QString>(expected.version()) : std::nullopt);
        // The recorded time comes from the virtual clock, so it can be compared exactly;
        // `distantPast` stands for never checked.
        QCOMPARE(preferences.settings.lastUpdateCheck(), recordsTheCheck ? clock.now() : AppSettings::distantPast());
        // One request for every outcome: a failed check is not retried by itself.
        QCOMPARE(server.requests.size(), 1);
    }

    void noConnectionFailsLoudlyOnlyWhenTheUserAsked_data()
    {
        QTest::addColumn<bool>("userInitiated");
        QTest::addColumn<QString>("message");
        // Both rows end in a failed state and differ only in the message, which is empty when the
        // check was not asked for.
        QTest::newRow("Check Now") << true << kUnreachable;
        QTest::newRow("launch check") << false << QString();
    }
    void noConnectionFailsLoudlyOnlyWhenTheUserAsked()
    {
        QFETCH(bool, userInitiated);
        QFETCH(QString, message);
        test::VirtualScheduler clock;
        Preferences preferences;
        const QUrl nobody(QStringLiteral("http://127.0.0.1:%1").arg(test::LocalHttpServer::closedPort()));
        UpdateChecker checker(preferences.settings, nobody, QStringLiteral("0.9.0"));

        checkAndWait(checker, userInitiated, clock);

        QCOMPARE(checker.state(), State::failed(message));
        QCOMPARE(preferences.settings.lastUpdateCheck(), AppSettings::distantPast());
    }

    void asksForTheLatestReleaseNamingTheRunningVersion_data()
    {
        QTest::addColumn<QString>("runningVersion");
        QTest::addColumn<QByteArray>("userAgent");
        QTest::addColumn<State>("expected");
        // The server offers 0.0.1 in both rows, which is older than 0.9.0.
        QTest::newRow("known version") << "0.9.0" << QByteArray("Quorvel/0.9.0") << State::upToDate();
        // An empty version is treated as 0.0.0 both in the user agent and in the comparison, so
        // 0.0.1 counts as newer.
        QTest::newRow("unknown version reads 0.0.0")
            << "" << QByteArray("Quorvel/0.0.0") << State::available("0.0.1", UpdateChecker::releasesPage());
    }
    void asksForTheLatestReleaseNamingTheRunningVersion()
    {
        QFETCH(QString, runningVersion);
        QFETCH(QByteArray, userAgent);
        QFETCH(State, expected);
        test::VirtualScheduler clock;
        test::LocalHttpServer server;
        server.answer(kLatestPath, {200, R"({"tag_name":"v0.0.1"})"});
        Preferences preferences;
        UpdateChecker checker(preferences.settings, server.url(), runningVersion);

        checkAndWait(checker, true, clock);

        QCOMPARE(checker.state(), expected);
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, QByteArray("GET"));
        QCOMPARE(server.requests[0].target, kLatestPath);
        QCOMPARE(server.requests[0].header("User-Agent"), userAgent);
        QCOMPARE(server.requests[0].header("Accept"), QByteArray("application/vnd.github+json"));
    }
};

// When checks happen, one at a time, and what a failure leaves behind; on the simulated network.
class UpdateCheckerSchedulingTest : public QObject {
    Q_OBJECT

    test::SimulatedNetworkSession* network_ = nullptr;
    // Like `network_`, a borrowed pointer: the object is handed over to the platform, and `init`
    // replaces both before each test. Do not keep either from one test to the next.
    test::SimulatedWorkspace* workspace_ = nullptr;

    // The smallest usable reply: a tag and no page, so a newer tag leads to the general releases
    // page.
    static platform::NetworkReply release(const char* tag)
    {
        return test::SimulatedNetworkSession::ok(QByteArray("{\"tag_name\":\"") + tag + "\"}");
    }

private Q_SLOTS:
    void initTestCase()
    {
        platform::install<platform::LoginItemService>(std::make_unique<test::SimulatedLoginItem>());
    }
    // New objects for each test, so the recorded requests and opened addresses start empty.
    void init()
    {
        network_ = platform::install<platform::NetworkSession>(std::make_unique<test::SimulatedNetworkSession>());
        workspace_ = platform::install<platform::Workspace>(std::make_unique<test::SimulatedWorkspace>());
    }

    void launchCheckIsDueWhenAllowedAndADayHasPassed_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<std::optional<double>>("secondsSinceLastCheck"); // absent: never checked
        QTest::addColumn<bool>("checks");
        QTest::newRow("first launch") << true << std::optional<double>() << true;
        QTest::newRow("checked an hour ago") << true << std::optional<double>(3600) << false;
        // The limit is exclusive: at 86400 seconds the check is not yet due, at 86401 it is.
        QTest::newRow("checked exactly a day ago") << true << std::optional<double>(86400) << false;
        QTest::newRow("checked a day and a second ago") << true << std::optional<double>(86401) << true;
        // The setting outranks everything else: even a check that never took place is not due
        // while it is off.
        QTest::newRow("switched off, never checked") << false << std::optional<double>() << false;
        // A clock that once ran years ahead must not hold the check off until then.
        QTest::newRow("last check in the future") << true << std::optional<double>(-3 * 86400) << true;
    }
    void launchCheckIsDueWhenAllowedAndADayHasPassed()
    {
        QFETCH(bool, allowed);
        QFETCH(std::optional<double>, secondsSinceLastCheck);
        QFETCH(bool, checks);
        test::VirtualScheduler clock;
        Preferences preferences;
        preferences.settings.setCheckForUpdates(allowed);
        // When absent, the stored time is left untouched and reads as never checked. The sign is
        // turned round here, so 3600 means an hour ago and the negative row lands three days
        // ahead.
        if (secondsSinceLastCheck)
            preferences.settings.setLastUpdateCheck(clock.now().addSecs(qint64(-*secondsSinceLastCheck)));
        // Nothing connects to this host: requests go to the simulated session, which only records
        // them.
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));

        checker.checkIfDue();
        clock.runUntilIdle();

        QCOMPARE(network_->requests.size(), checks ? 1 : 0);
        // No reply is given in this test, so a check that started stays in checking, and one that
        // was not due never leaves idle.
        QCOMPARE(checker.state(), checks ? State::checking() : State::idle());
    }

    void checkNowWorksWithTheLaunchCheckSwitchedOffAndIsBounded()
    {
        test::VirtualScheduler clock;
        Preferences preferences;
        preferences.settings.setCheckForUpdates(false);
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));

        checker.checkNow();
        clock.runUntilIdle();

        QCOMPARE(network_->requests.size(), 1);
        const platform::NetworkRequest& request = network_->requests[0];
        QCOMPARE(request.url, QUrl(QStringLiteral("https://api.github.test/repos/marlith/Quorvel/releases/latest")));
        QCOMPARE(request.timeoutSeconds, 10.0);
        // The same 1 MiB limit that the oversized reply in `outcomeOfACheck` crosses.
        QCOMPARE(request.maxReplyBytes, qint64(1024 * 1024));
    }

    void onlyOneCheckRunsAtATime()
    {
        test::VirtualScheduler clock;
        Preferences preferences;
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));
        QSignalSpy states(&checker, &UpdateChecker::stateChanged);

        checker.checkNow();
        // Repeated before the queue has run, so the first call must already block the second. The
        // calls further down repeat this with the request sent and unanswered.
        checker.checkNow();
        clock.runUntilIdle();
        checker.checkIfDue();
        checker.checkNow();
        clock.runUntilIdle();
        QCOMPARE(network_->requests.size(), 1);

        // The reply ends the running check, and the next call may send a request again.
        network_->respondToOldest(release("v0.9.0"));
        checker.checkNow();
        clock.runUntilIdle();
        QCOMPARE(network_->requests.size(), 2);

        // One signal per real change: checking, up to date, checking. The calls made while a check
        // was running emit none.
        QCOMPARE(states.size(), 3);
        QCOMPARE(states[0][0].value<State>(), State::checking());
        QCOMPARE(states[1][0].value<State>(), State::upToDate());
        QCOMPARE(states[2][0].value<State>(), State::checking());
    }

    void aFailureKeepsTheNewerVersionAndAnUpToDateReplyClearsIt()
    {
        test::VirtualScheduler clock;
        Preferences preferences;
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));
        QSignalSpy versions(&checker, &UpdateChecker::availableVersionChanged);
        // Each use has to finish its check before the next begins, since a `checkNow` during a
        // running one sends nothing and would leave no request to answer.
        auto checkWith = [&](const platform::NetworkReply& reply) {
            checker.checkNow();
            clock.runUntilIdle();
            network_->respondToOldest(reply);
        };

        checkWith(release("v1.0.0"));
        QCOMPARE(checker.availableVersion(), std::optional<QString>(QStringLiteral("1.0.0")));
        const QDateTime firstCheck = clock.now();

        // Moves time on so that a failure that wrongly recorded itself would store something other
        // than `firstCheck`.
        clock.advance(60);
        checkWith(test::SimulatedNetworkSession::ok("busy", 500));
        QCOMPARE(checker.state(), State::failed(QStringLiteral("GitHub returned 500.")));
        QCOMPARE(checker.availableVersion(), std::optional<QString>(QStringLiteral("1.0.0")));
        checkWith(test::SimulatedNetworkSession::failure(QStringLiteral("timed out")));
        QCOMPARE(checker.availableVersion(), std::optional<QString>(QStringLiteral("1.0.0")));
        // Neither the error status nor the network failure touched the time of the last successful
        // check.
        QCOMPARE(preferences.settings.lastUpdateCheck(), firstCheck);

        // Equal to the running version, so nothing newer is left to offer and the version kept
        // through both failures is cleared.
        checkWith(release("v0.9.0"));
        QCOMPARE(checker.state(), State::upToDate());
        QCOMPARE(checker.availableVersion(), std::nullopt);
        // Once when 1.0.0 appeared and once when it was cleared; the two failures in between
        // changed nothing and emitted nothing.
        QCOMPARE(versions.size(), 2);
    }

    void aReplyThatIsNotHttpSaysSo()
    {
        test::VirtualScheduler clock;
        Preferences preferences;
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));
        checker.checkNow();
        clock.runUntilIdle();
        // Neither an error nor a status is set. The body names a newer version, but without a
        // status it must not be used.
        network_->respondToOldest(platform::NetworkReply{std::nullopt, std::nullopt, {}, R"({"tag_name":"v2.0"})"});
        QCOMPARE(checker.state(), State::failed(QStringLiteral("No response from GitHub.")));
    }

    void openReleasesPageOpensTheNewerReleaseOnlyWhileOneIsKnown_data()
    {
        QTest::addColumn<platform::NetworkReply>("reply"); // the answer to one check before opening
        QTest::addColumn<QUrl>("opened");
        // Names a page that passes the checks on `html_url`, so the release's own page is expected
        // to open. The other two rows leave no newer version known and fall back to the general
        // page.
        const QByteArray newer = releaseBody("v1.0.0", releasePage("v1.0.0").toString());
        QTest::newRow("available") << test::SimulatedNetworkSession::ok(newer) << releasePage("v1.0.0");
        QTest::newRow("up to date") << release("v0.9.0") << UpdateChecker::releasesPage();
        QTest::newRow("failed") << test::SimulatedNetworkSession::ok("", 403) << UpdateChecker::releasesPage();
    }
    void openReleasesPageOpensTheNewerReleaseOnlyWhileOneIsKnown()
    {
        QFETCH(platform::NetworkReply, reply);
        QFETCH(QUrl, opened);
        test::VirtualScheduler clock;
        Preferences preferences;
        UpdateChecker checker(preferences.settings, QUrl(QStringLiteral("https://api.github.test")), QStringLiteral("0.9.0"));
        checker.checkNow();
        clock.runUntilIdle();
        network_->respondToOldest(reply);

        checker.openReleasesPage();

        // Comparing the whole list also shows that exactly one address was opened.
        QCOMPARE(workspace_->openedUrls, QList<QUrl>{opened});
    }
};

QUORVEL_TEST(UpdateCheckerTest)
QUORVEL_TEST(UpdateCheckerSchedulingTest)
#include "tst_UpdateChecker.moc"
