#pragma once

#include "platform/NetworkSession.h"

namespace quorvel::platform::linux_backend {

// Every request fails, as it would without a connection, with the error "network unavailable".
// Stands in until requests go out for real.
class OfflineNetworkSession final : public NetworkSession {
public:
    void get(const NetworkRequest& request, QObject* context, std::function<void(NetworkReply)> done) override;

    static QString errorText();
};

} // namespace quorvel::platform::linux_backend
