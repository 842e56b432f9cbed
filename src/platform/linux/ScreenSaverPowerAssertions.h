#pragma once

#include "platform/PowerAssertions.h"

#include <QDBusConnection>
#include <QHash>

namespace quorvel::platform::linux_backend {

// Keeps the display awake through the desktop's screen saver (org.freedesktop.ScreenSaver on the
// session bus): an assertion is an Inhibit cookie. Creating one waits for Inhibit's reply, at most
// `replyTimeoutMs`, so that a refusal comes back as a status; releasing sends UnInhibit without
// waiting, since its result does not matter. No screen saver on the bus (or no bus) refuses with
// `powerStatus::unsupported`, a refusal by the service with `powerStatus::notPermitted`.
class ScreenSaverPowerAssertions final : public PowerAssertions {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString applicationName = QStringLiteral("Quorvel");
    static constexpr int replyTimeoutMs = 2000;

    explicit ScreenSaverPowerAssertions(QDBusConnection connection = QDBusConnection::sessionBus());

    PowerAssertionCreation createAssertionWithName(PowerAssertionType type, PowerAssertionLevel level,
                                                   const QString& name) override;
    PowerStatus releaseAssertion(PowerAssertionID assertion) override;

private:
    QDBusConnection connection_;
    QHash<PowerAssertionID, quint32> cookies_; // our identifiers, never 0, to the screen saver's cookies
    PowerAssertionID nextAssertion_ = 1;
};

} // namespace quorvel::platform::linux_backend
