#pragma once

#include "platform/NetworkSession.h"

#include <memory>

class QNetworkAccessManager;

namespace quorvel::platform::linux_backend {

// HTTP through QNetworkAccessManager. Each request sends exactly its own headers (no cookies are kept
// or sent), gives up after `timeoutSeconds` without any data moving, and stops reading — with the error
// "reply too large" — as soon as the body would pass `maxReplyBytes`. Redirects are followed to https
// addresses and within the request's own origin, never down to plain http elsewhere ("redirect
// refused"). A request whose context is destroyed while it is under way is abandoned.
//
// Create it on the main thread once the application object exists; replies still under way when the
// session is destroyed are dropped without an answer.
class QtNetworkSession final : public NetworkSession {
public:
    QtNetworkSession();
    ~QtNetworkSession() override;

    void get(const NetworkRequest& request, QObject* context, std::function<void(NetworkReply)> done) override;

    static QString replyTooLargeError();
    static QString redirectRefusedError();
    static QString timedOutError();

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace quorvel::platform::linux_backend
