#pragma once

#include "platform/SystemLog.h"

namespace quorvel::platform::linux_backend {

// Lines go to syslog(3) under the identity "quorvel", facility user.
class SyslogBackend final : public SystemLog {
public:
    SyslogBackend();
    ~SyslogBackend() override;
    void write(const QString& line) override;
};

} // namespace quorvel::platform::linux_backend
