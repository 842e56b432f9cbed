/*
 * Asks GitHub for the latest release, compares its tag with the running version and publishes the
 * result as a state plus an optional available version. Both entry points queue check(), which
 * sends one request at a time; the reply then passes through replied(), readRelease() and
 * releaseFound(), and any of the first two can end it as failed. Only releaseFound() records the
 * check time and changes the available version, so a failed check leaves both as they were.
 */
#include "services/UpdateChecker.h"

#include "foundation/ApplicationVersion.h"
#include "foundation/MainQueue.h"
#include "foundation/Scheduler.h"
#include "platform/BackendScope.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "services/SemanticVersion.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace quorvel {

namespace {
const char* const kLatestReleasePath = "/repos/marlith/Quorvel/releases/latest";

QString unreachableMessage(bool userInitiated)
{
    // A silent launch check that failed says nothing; the settings then show when we last checked.
    return userInitiated ? QStringLiteral("Couldn't reach GitHub. Check your connection.") : QString();
}

QString statusMessage(int status)
{
    if (status == 403)
        return QStringLiteral("GitHub is rate-limiting; try again later.");
    return QStringLiteral("GitHub returned %1.").arg(status);
}

// Tags are written "v1.2.0"; only a lower-case v in front is ours to drop.
QString versionFromTag(const QString& tag)
{
    // "v1.2.0" becomes "1.2.0". A tag "V1.2.0" stays whole, and its first part then compares as 0.
    return tag.startsWith(QLatin1Char('v')) ? tag.mid(1) : tag;
}

// The page we open in the browser comes from the reply, so it is taken only when it is an https page
// on the releases page's own host, with no user part or other port that could point elsewhere;
// anything else (another host, plain http, a local file, a script) falls back to the releases page.
QUrl pageFrom(const QJsonValue& htmlUrl)
{
    const QUrl fallback = UpdateChecker::releasesPage();
    if (!htmlUrl.isString())
        return fallback;
    // Strict parsing makes malformed text an invalid URL instead of repairing it, so it ends at
    // the fallback.
    const QUrl page(htmlUrl.toString(), QUrl::StrictMode);
    // port(443) yields 443 when the URL names no port, so an absent port and an explicit ":443"
    // both pass while ":8443" does not.
    const bool onReleaseHost = page.isValid() && page.scheme() == fallback.scheme() && page.host() == fallback.host()
        && page.userInfo().isEmpty() && page.port(443) == 443;
    return onReleaseHost ? page : fallback;
}
} // namespace

UpdateChecker::State UpdateChecker::State::available(const QString& version, const QUrl& url)
{
    State state(Kind::available);
    state.version_ = version;
    state.url_ = url;
    return state;
}

UpdateChecker::State UpdateChecker::State::failed(const QString& message)
{
    State state(Kind::failed);
    state.message_ = message;
    return state;
}

UpdateChecker& UpdateChecker::shared()
{
    return platform::sharedInstance<UpdateChecker>([] {
        return std::make_unique<UpdateChecker>(AppSettings::shared(), QUrl(QStringLiteral("https://api.github.com")),
                                               applicationVersion());
    });
}

// An empty running version counts as 0.0.0, so even a release 0.0.1 is reported as newer.
UpdateChecker::UpdateChecker(AppSettings& settings, const QUrl& apiBase, const QString& runningVersion, QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , network_(platform::get<platform::NetworkSession>())
    , workspace_(platform::get<platform::Workspace>())
    , releasesUrl_(apiBase)
    , currentVersion_(runningVersion.isEmpty() ? QStringLiteral("0.0.0") : runningVersion)
{
    // Replaces any path in apiBase; the scheme, host and port are kept from it.
    releasesUrl_.setPath(QString::fromLatin1(kLatestReleasePath));
}

QUrl UpdateChecker::releasesPage()
{
    return QUrl(QStringLiteral("https://github.com/marlith/Quorvel/releases/latest"));
}

void UpdateChecker::checkIfDue()
{
    if (!settings_.checkForUpdates())
        return;
    const QDateTime last = settings_.lastUpdateCheck();
    // msecsTo() gives 0 for an invalid date, so the case of no earlier check is caught by
    // isValid() below and not by the elapsed time.
    const qint64 sinceLast = last.msecsTo(Scheduler::current().now());
    // A last check in the future means the clock was wrong then; it must not hold checks off for years.
    const bool due = !last.isValid() || sinceLast < 0 || sinceLast > qint64(checkInterval * 1000);
    if (due)
        mainQueue::async(this, [this] { check(false); });
}

void UpdateChecker::checkNow()
{
    mainQueue::async(this, [this] { check(true); });
}

void UpdateChecker::openReleasesPage()
{
    // Only the available state carries a release's own page. After a later check fails, this opens
    // the general page even though the available version is still set.
    workspace_.openUrl(state_.kind() == State::Kind::available ? state_.url() : releasesPage());
}

void UpdateChecker::check(bool userInitiated)
{
    // A request made during a running check is dropped, and that check keeps its own userInitiated
    // flag. A manual request that meets a silent check therefore gets the silent check's result.
    if (state_.isChecking())
        return;
    // Must come before the request: if a reply arrived during get(), setting this state afterwards
    // would overwrite the result and block further checks.
    setState(State::checking());
    network_.get(releaseRequest(), this,
                 [this, userInitiated](const platform::NetworkReply& reply) { replied(reply, userInitiated); });
}

platform::NetworkRequest UpdateChecker::releaseRequest() const
{
    platform::NetworkRequest request;
    request.url = releasesUrl_;
    // GitHub's API refuses requests that have no User-Agent.
    request.headers = {
        {"User-Agent", "Quorvel/" + currentVersion_.toUtf8()},
        {"Accept", "application/vnd.github+json"},
    };
    request.timeoutSeconds = requestTimeout;
    request.maxReplyBytes = maxReplyBytes;
    return request;
}

void UpdateChecker::replied(const platform::NetworkReply& reply, bool userInitiated)
{
    // The order matters: a transport error wins over any status, and the optional status is
    // dereferenced only once it is known to be present. Anything but 200 fails, other 2xx codes
    // included.
    if (reply.error) {
        setState(State::failed(unreachableMessage(userInitiated)));
        return;
    }
    if (!reply.statusCode) {
        setState(State::failed(QStringLiteral("No response from GitHub.")));
        return;
    }
    if (*reply.statusCode != 200) {
        setState(State::failed(statusMessage(*reply.statusCode)));
        return;
    }
    readRelease(reply.body, userInitiated);
}

void UpdateChecker::readRelease(const QByteArray& body, bool userInitiated)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A body that is not JSON is treated like a failed connection, so a silent check shows no
    // message for it. Valid JSON of the wrong shape, handled below, gives its message in both
    // cases.
    if (error.error != QJsonParseError::NoError) {
        setState(State::failed(unreachableMessage(userInitiated)));
        return;
    }
    // object() on a document holding an array returns an empty object, so this lookup can precede
    // the isObject() test.
    const QJsonValue tag = document.object().value(QLatin1String("tag_name"));
    if (!document.isObject() || !tag.isString()) {
        setState(State::failed(QStringLiteral("Couldn't read the release list.")));
        return;
    }
    releaseFound(versionFromTag(tag.toString()), pageFrom(document.object().value(QLatin1String("html_url"))));
}

void UpdateChecker::releaseFound(const QString& version, const QUrl& page)
{
    // Stamped for either outcome of the comparison, but not for failures, which therefore do not
    // postpone the next due check.
    settings_.setLastUpdateCheck(Scheduler::current().now());
    if (SemanticVersion::compare(version, currentVersion_) > 0) {
        // The version is updated before the state, so a slot on stateChanged already finds the
        // matching available version.
        setAvailableVersion(version);
        setState(State::available(version, page));
    } else {
        setAvailableVersion(std::nullopt);
        setState(State::upToDate());
    }
}

void UpdateChecker::setState(const State& state)
{
    if (state == state_)
        return;
    state_ = state;
    Q_EMIT stateChanged(state_);
}

void UpdateChecker::setAvailableVersion(const std::optional<QString>& version)
{
    if (version == availableVersion_)
        return;
    availableVersion_ = version;
    Q_EMIT availableVersionChanged(availableVersion_);
}

// The text is allocated by qstrdup(), so the caller owns it and must release it with delete[].
// This is the form Qt Test expects for printing values in failed comparisons.
char* toString(const UpdateChecker::State& state)
{
    QString text;
    switch (state.kind()) {
    case UpdateChecker::State::Kind::idle:
        text = QStringLiteral("idle");
        break;
    case UpdateChecker::State::Kind::checking:
        text = QStringLiteral("checking");
        break;
    case UpdateChecker::State::Kind::upToDate:
        text = QStringLiteral("upToDate");
        break;
    case UpdateChecker::State::Kind::available:
        // The two-argument arg() substitutes in one pass, so a "%2" inside the version is not
        // taken for a placeholder.
        text = QStringLiteral("available(%1, %2)").arg(state.version(), state.url().toString());
        break;
    case UpdateChecker::State::Kind::failed:
        text = QStringLiteral("failed(%1)").arg(state.message());
        break;
    }
    return qstrdup(text.toUtf8().constData());
}

} // namespace quorvel
