#pragma once

#include "platform/NetworkSession.h"

#include <QList>
#include <QPointer>

namespace quorvel::test {

// Holds every request until the test answers it, as a server would, in any order.
class SimulatedNetworkSession final : public platform::NetworkSession {
public:
    struct Pending {
        platform::NetworkRequest request;
        QPointer<QObject> context;
        std::function<void(platform::NetworkReply)> done;
        bool hasContext = false;
    };

    void get(const platform::NetworkRequest& request, QObject* context, std::function<void(platform::NetworkReply)> done) override
    {
        requests.append(request);
        pending.append({request, context, std::move(done), context != nullptr});
    }

    // Answers the pending request at `index` (oldest first); dropped when its context is gone.
    void respond(int index, const platform::NetworkReply& reply)
    {
        Pending entry = pending.takeAt(index);
        if (entry.hasContext && !entry.context)
            return;
        entry.done(reply);
    }
    void respondToOldest(const platform::NetworkReply& reply) { respond(0, reply); }

    static platform::NetworkReply ok(const QByteArray& body, int status = 200)
    {
        return platform::NetworkReply{std::nullopt, status, {}, body};
    }
    static platform::NetworkReply failure(const QString& error)
    {
        return platform::NetworkReply{error, std::nullopt, {}, {}};
    }

    QList<platform::NetworkRequest> requests; // every request ever made
    QList<Pending> pending;                   // those not answered yet
};

} // namespace quorvel::test
