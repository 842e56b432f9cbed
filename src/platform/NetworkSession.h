#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel::platform {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct NetworkRequest {
    QUrl url;
    HttpHeaders headers;
    double timeoutSeconds = 60;
    // A body longer than this ends the request with an error instead of being read on.
    qint64 maxReplyBytes = 4 * 1024 * 1024;

    bool operator==(const NetworkRequest&) const = default;
};

// The outcome of one request. `error` is set when the request itself failed (no connection, time-out,
// cancelled, a reply over the size limit); then nothing else is meaningful. Otherwise `statusCode` is
// the HTTP status, absent when the reply was not an HTTP response.
struct NetworkReply {
    std::optional<QString> error;
    std::optional<int> statusCode;
    HttpHeaders headers;
    QByteArray body;

    bool operator==(const NetworkReply&) const = default;
};

// Asynchronous HTTP GET requests, the one road to the network.
class NetworkSession {
public:
    virtual ~NetworkSession() = default;

    // Sends a GET request. `done` runs once on the main queue, always after get() has returned, and
    // not at all when `context` is gone by then.
    virtual void get(const NetworkRequest& request, QObject* context, std::function<void(NetworkReply)> done) = 0;
};

} // namespace quorvel::platform
