#pragma once

#include <QString>

#include <optional>

namespace quorvel::platform {

// The program's own entry among the programs the desktop starts at login.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    // Whether the desktop will start the program at the next login.
    virtual bool isEnabled() const = 0;
    // Each returns nothing on success, else a description of what went wrong.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

} // namespace quorvel::platform
