#pragma once

#include "platform/LoginItemService.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace quorvel::test {

// A login item that records what it was asked ("register", "unregister") and can refuse the next
// request with a given error.
class SimulatedLoginItem final : public platform::LoginItemService {
public:
    bool isEnabled() const override { return enabled; }
    std::optional<QString> registerItem() override { return answer(QStringLiteral("register"), true); }
    std::optional<QString> unregisterItem() override { return answer(QStringLiteral("unregister"), false); }

    void failNext(const QString& error) { nextError = error; }

    bool enabled = false;
    QStringList calls;
    std::optional<QString> nextError;

private:
    std::optional<QString> answer(const QString& call, bool enable)
    {
        calls.append(call);
        if (auto error = std::exchange(nextError, std::nullopt))
            return error;
        enabled = enable;
        return std::nullopt;
    }
};

} // namespace quorvel::test
