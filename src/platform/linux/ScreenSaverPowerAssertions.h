#pragma once

#include "platform/PowerAssertions.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

#include <memory>

namespace quorvel::platform::linux_backend {

// Keeps the display awake through the desktop's screen saver (org.freedesktop.ScreenSaver on the
// session bus): an assertion is an Inhibit cookie. Creating one sends Inhibit and reports its reply
// (or the lack of one after `replyTimeoutMs`) when it comes, without blocking; releasing sends
// UnInhibit without waiting, since its result does not matter. No screen saver on the bus (or no bus)
// refuses with `powerStatus::unsupported`, a refusal by the service with `powerStatus::notPermitted`.
class ScreenSaverPowerAssertions final : public PowerAssertions {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString applicationName = QStringLiteral("Quorvel");
    static constexpr int replyTimeoutMs = 2000;

    explicit ScreenSaverPowerAssertions(QDBusConnection connection = QDBusConnection::sessionBus());
    ~ScreenSaverPowerAssertions() override;

    void createAssertionWithName(PowerAssertionType type, PowerAssertionLevel level, const QString& name,
                                 CreationHandler done) override;
    PowerStatus releaseAssertion(PowerAssertionID assertion) override;

private:
    void inhibited(const QDBusPendingCall& call, const CreationHandler& done);

    QDBusConnection connection_;
    // Parent of the replies still awaited: they go with the backend, unanswered.
    std::unique_ptr<QObject> pending_;
    QHash<PowerAssertionID, quint32> cookies_; // our identifiers, never 0, to the screen saver's cookies
    PowerAssertionID nextAssertion_ = 1;
};

} // namespace quorvel::platform::linux_backend
