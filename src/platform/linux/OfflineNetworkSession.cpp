/*
 * Answers a request without reading it: the callback is queued on the main queue, where it gets a
 * reply with its error set.
 */
#include "platform/linux/OfflineNetworkSession.h"

#include "foundation/MainQueue.h"

namespace quorvel::platform::linux_backend {

QString OfflineNetworkSession::errorText()
{
    return QStringLiteral("network unavailable");
}

void OfflineNetworkSession::get(const NetworkRequest&, QObject* context, std::function<void(NetworkReply)> done)
{
    mainQueue::async(context, [done = std::move(done)] {
        NetworkReply reply;
        reply.error = errorText();
        done(reply);
    });
}

} // namespace quorvel::platform::linux_backend
