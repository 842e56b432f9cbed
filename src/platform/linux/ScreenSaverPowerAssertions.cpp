/*
 * Turns power assertions into Inhibit and UnInhibit calls to the desktop's screen saver over
 * D-Bus. A creation either is refused at once or waits for the reply in a watcher owned by
 * `pending_`; `inhibited` then stores the cookie under an identifier of its own, which
 * `releaseAssertion` trades back for the cookie.
 */
#include "platform/linux/ScreenSaverPowerAssertions.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quorvel::platform::linux_backend {

namespace {

// Missing service, object or method: nothing here can hold the assertion. Anything else the
// service answered, or a time-out, is a refusal.
PowerStatus statusFor(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::Disconnected:
        return powerStatus::unsupported;
    default:
        return powerStatus::notPermitted;
    }
}

} // namespace

ScreenSaverPowerAssertions::ScreenSaverPowerAssertions(QDBusConnection connection)
    : connection_(std::move(connection))
    , pending_(std::make_unique<QObject>())
{
}

ScreenSaverPowerAssertions::~ScreenSaverPowerAssertions() = default;

void ScreenSaverPowerAssertions::createAssertionWithName(PowerAssertionType, PowerAssertionLevel level,
                                                         const QString& name, CreationHandler done)
{
    // This refusal and the next call `done` before the function returns; the other outcomes come
    // later, from the event loop.
    if (level != PowerAssertionLevel::on) {
        done({powerStatus::badArgument, 0});
        return;
    }
    if (!connection_.isConnected()) {
        done({powerStatus::unsupported, 0});
        return;
    }
    QDBusMessage inhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    inhibit << applicationName << name;
    // `pending_` is both the watcher's parent and the connection's context, so once it is
    // destroyed the handler, which uses `this`, can no longer run.
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(inhibit, replyTimeoutMs), pending_.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, pending_.get(),
                     [this, watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         inhibited(*watcher, done);
                     });
}

void ScreenSaverPowerAssertions::inhibited(const QDBusPendingCall& call, const CreationHandler& done)
{
    // A reply that does not carry a quint32 counts as an error too, and `statusFor` makes it
    // `notPermitted`.
    const QDBusPendingReply<quint32> reply(call);
    if (reply.isError()) {
        done({statusFor(reply.error()), 0});
        return;
    }
    // Callers get a number counted here, so cookies that repeat, say 7 and 7 again, still become 1
    // and 2. The cookie is stored before `done` runs, so `done` may release the assertion straight
    // away.
    const PowerAssertionID assertion = nextAssertion_++;
    cookies_.insert(assertion, reply.value());
    done({powerStatus::success, assertion});
}

PowerStatus ScreenSaverPowerAssertions::releaseAssertion(PowerAssertionID assertion)
{
    const auto found = cookies_.constFind(assertion);
    if (found == cookies_.cend())
        return powerStatus::badArgument;
    QDBusMessage unInhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    unInhibit << found.value();
    // Erased only after the cookie is in the message, as `found` is invalid from here on. A second
    // release of the same assertion gets `badArgument`.
    cookies_.erase(found);
    connection_.send(unInhibit);
    return powerStatus::success;
}

} // namespace quorvel::platform::linux_backend
