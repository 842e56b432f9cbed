#include "platform/linux/QtNetworkSession.h"

#include "foundation/MainQueue.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::platform::linux_backend {

namespace {
constexpr int kMaximumRedirects = 10;
// What Qt may hold for us between two reads; together with the checks on every read it keeps a
// reply's memory near its size limit whatever the server sends.
constexpr qint64 kReadBufferBytes = 64 * 1024;

// One request under way.
struct Transfer {
    QUrl origin;
    qint64 maxReplyBytes = 0;
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void(NetworkReply)> done;
    QByteArray body;
    std::optional<QString> stoppedBecause; // set when we end the transfer ourselves
    bool answered = false;

    bool isAbandoned() const { return hasContext && !context; }
};

int timeoutMilliseconds(double seconds)
{
    // Qt reads 0 as "no time-out"; the shortest we ask for is 1 ms.
    const double milliseconds = std::ceil(seconds * 1000.0);
    if (!(milliseconds >= 1))
        return 1;
    return static_cast<int>(std::min(milliseconds, double(std::numeric_limits<int>::max())));
}

QNetworkRequest makeQtRequest(const NetworkRequest& request)
{
    QNetworkRequest qtRequest(request.url);
    for (const auto& [name, value] : request.headers)
        qtRequest.setRawHeader(name, value);
    qtRequest.setTransferTimeout(timeoutMilliseconds(request.timeoutSeconds));
    qtRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    qtRequest.setMaximumRedirectsAllowed(kMaximumRedirects);
    qtRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    qtRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return qtRequest;
}

bool isWebUrl(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

int effectivePort(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

bool isSameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && effectivePort(a) == effectivePort(b);
}

// Following a redirect never weakens the connection: to https anywhere, or within the origin asked for.
bool isAllowedRedirect(const QUrl& origin, const QUrl& target)
{
    return target.scheme() == QLatin1String("https") || isSameOrigin(origin, target);
}

std::optional<int> statusCode(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

bool isRedirectStatus(std::optional<int> status)
{
    return status && *status >= 300 && *status < 400;
}

// Network-layer and proxy errors (Qt's codes below 200): the request never got a whole answer.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString transportErrorText(const QNetworkReply& reply)
{
    // Qt ends a transfer that stalled past its time-out by cancelling it; we cancel nothing else.
    if (reply.error() == QNetworkReply::OperationCanceledError || reply.error() == QNetworkReply::TimeoutError)
        return QtNetworkSession::timedOutError();
    return reply.errorString();
}

NetworkReply failure(const QString& error)
{
    NetworkReply reply;
    reply.error = error;
    return reply;
}

// Qt reports an HTTP error status as a reply error too; only failures that cut the exchange short
// count as errors here, a complete answer with any status is a reply.
NetworkReply outcome(const QNetworkReply& qtReply, Transfer& transfer)
{
    if (transfer.stoppedBecause)
        return failure(*transfer.stoppedBecause);
    if (isTransportFailure(qtReply.error()))
        return failure(transportErrorText(qtReply));
    const std::optional<int> status = statusCode(qtReply);
    if (!status)
        return failure(qtReply.errorString());
    if (qtReply.error() != QNetworkReply::NoError && *status < 400)
        return failure(qtReply.errorString());
    NetworkReply reply;
    reply.statusCode = status;
    for (const auto& header : qtReply.rawHeaderPairs())
        reply.headers.append(header);
    reply.body = std::move(transfer.body);
    return reply;
}

void stop(QNetworkReply* reply, Transfer& transfer, const QString& reason)
{
    if (transfer.stoppedBecause)
        return;
    transfer.stoppedBecause = reason;
    reply->abort();
}

void readAvailable(QNetworkReply* reply, Transfer& transfer)
{
    if (transfer.stoppedBecause || !reply->isOpen())
        return;
    transfer.body.append(reply->readAll());
    if (transfer.body.size() > transfer.maxReplyBytes) {
        transfer.body.clear();
        stop(reply, transfer, QtNetworkSession::replyTooLargeError());
    }
}

// A declared length over the limit ends the transfer before the body is read at all.
void checkDeclaredLength(QNetworkReply* reply, Transfer& transfer)
{
    if (isRedirectStatus(statusCode(*reply)))
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > transfer.maxReplyBytes)
        stop(reply, transfer, QtNetworkSession::replyTooLargeError());
}

void answer(const std::shared_ptr<Transfer>& transfer, NetworkReply reply)
{
    if (transfer->answered || transfer->isAbandoned())
        return;
    transfer->answered = true;
    mainQueue::async(transfer->context.data(), [done = std::move(transfer->done), reply = std::move(reply)] {
        done(reply);
    });
}

void watch(QNetworkReply* reply, const std::shared_ptr<Transfer>& transfer)
{
    reply->setReadBufferSize(kReadBufferBytes);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        checkDeclaredLength(reply, *transfer);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] { readAvailable(reply, *transfer); });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, transfer](const QUrl& target) {
        if (isAllowedRedirect(transfer->origin, target))
            Q_EMIT reply->redirectAllowed();
        else
            stop(reply, *transfer, QtNetworkSession::redirectRefusedError());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
        readAvailable(reply, *transfer);
        answer(transfer, outcome(*reply, *transfer));
        reply->deleteLater();
    });
    if (transfer->hasContext) {
        // Nobody will hear the answer: stop spending the connection on it.
        QObject::connect(transfer->context.data(), &QObject::destroyed, reply, [reply] { reply->abort(); });
    }
}
} // namespace

QtNetworkSession::QtNetworkSession()
    : manager_(std::make_unique<QNetworkAccessManager>())
{
}

QtNetworkSession::~QtNetworkSession() = default;

QString QtNetworkSession::replyTooLargeError()
{
    return QStringLiteral("reply too large");
}

QString QtNetworkSession::redirectRefusedError()
{
    return QStringLiteral("redirect refused");
}

QString QtNetworkSession::timedOutError()
{
    return QStringLiteral("timed out");
}

void QtNetworkSession::get(const NetworkRequest& request, QObject* context, std::function<void(NetworkReply)> done)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->origin = request.url;
    transfer->maxReplyBytes = std::max<qint64>(0, request.maxReplyBytes);
    transfer->context = context;
    transfer->hasContext = context != nullptr;
    transfer->done = std::move(done);
    if (!isWebUrl(request.url)) {
        answer(transfer, failure(QStringLiteral("unsupported URL")));
        return;
    }
    watch(manager_->get(makeQtRequest(request)), transfer);
}

} // namespace quorvel::platform::linux_backend
