#pragma once

#include <QString>

namespace quorvel::platform {

// The system log: one complete line per event.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};

} // namespace quorvel::platform
