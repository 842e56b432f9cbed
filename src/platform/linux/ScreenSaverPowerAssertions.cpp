#include "platform/linux/ScreenSaverPowerAssertions.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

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

ScreenSaverPowerAssertions::ScreenSaverPowerAssertions(QDBusConnection connection) : connection_(std::move(connection)) {}

PowerAssertionCreation ScreenSaverPowerAssertions::createAssertionWithName(PowerAssertionType, PowerAssertionLevel level,
                                                                           const QString& name)
{
    if (level != PowerAssertionLevel::on)
        return {powerStatus::badArgument, 0};
    if (!connection_.isConnected())
        return {powerStatus::unsupported, 0};
    QDBusMessage inhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    inhibit << applicationName << name;
    const QDBusReply<quint32> reply = connection_.call(inhibit, QDBus::Block, replyTimeoutMs);
    if (!reply.isValid())
        return {statusFor(reply.error()), 0};
    const PowerAssertionID assertion = nextAssertion_++;
    cookies_.insert(assertion, reply.value());
    return {powerStatus::success, assertion};
}

PowerStatus ScreenSaverPowerAssertions::releaseAssertion(PowerAssertionID assertion)
{
    const auto found = cookies_.constFind(assertion);
    if (found == cookies_.cend())
        return powerStatus::badArgument;
    QDBusMessage unInhibit = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    unInhibit << found.value();
    cookies_.erase(found);
    connection_.send(unInhibit);
    return powerStatus::success;
}

} // namespace quorvel::platform::linux_backend
