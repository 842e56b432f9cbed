/*
 * Waits for the answer to one desktop portal request by subscribing to the Response signal on a
 * D-Bus path that is computed, not received. Construction starts the subscription, and follow
 * moves it when the path turns out to differ. The first response ends the subscription, schedules
 * deletion and runs the stored callback.
 */
#include "platform/linux/PortalRequest.h"

namespace quorvel::platform::linux_backend {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSignal = QStringLiteral("Response");
} // namespace

PortalRequest::PortalRequest(QDBusConnection connection, const QString& token, Answer answer, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
    , answer_(std::move(answer))
{
    listen(expectedPath(connection_, token));
}

PortalRequest::~PortalRequest()
{
    stopListening();
}

QString PortalRequest::expectedPath(const QDBusConnection& connection, const QString& token)
{
    // A bus name of ":1.42" with token "t7" gives a path ending in "/1_42/t7"; an object path may
    // contain neither the colon nor the dot.
    QString sender = connection.baseService();
    sender.remove(0, sender.startsWith(QLatin1Char(':')) ? 1 : 0);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

void PortalRequest::follow(const QString& path)
{
    if (path == path_ || path.isEmpty())
        return;
    stopListening();
    listen(path);
}

bool PortalRequest::listen(const QString& path)
{
    path_ = path;
    return connection_.connect(kService, path_, kInterface, kSignal, this, SLOT(onResponse(uint, QVariantMap)));
}

void PortalRequest::stopListening()
{
    if (!path_.isEmpty())
        connection_.disconnect(kService, path_, kInterface, kSignal, this, SLOT(onResponse(uint, QVariantMap)));
    path_.clear();
}

void PortalRequest::onResponse(uint response, const QVariantMap& results)
{
    stopListening();
    // Emptying answer_ before the call keeps a repeated or re-entrant response from running the
    // callback twice.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    deleteLater();
    if (answer)
        answer(response, results);
}

} // namespace quorvel::platform::linux_backend
