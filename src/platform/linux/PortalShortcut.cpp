/*
 * Converts shortcuts between their C++ form and the D-Bus structure (sa{sv}). registerTypes makes
 * QtDBus use the two stream operators, which fromVariant also relies on to unpack a list that
 * arrives still marshalled.
 */
#include "platform/linux/PortalShortcut.h"

#include <QDBusMetaType>

namespace quorvel::platform::linux_backend {

void PortalShortcut::registerTypes()
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

QList<PortalShortcut> PortalShortcut::fromVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<PortalShortcut>>())
        return value.value<QList<PortalShortcut>>();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const auto argument = value.value<QDBusArgument>();
    // Extraction follows the wire layout, so the signature is compared first and another shape
    // gives an empty list.
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return {};
    QList<PortalShortcut> shortcuts;
    argument >> shortcuts;
    return shortcuts;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    // The id must precede the options here and in the reading operator, since D-Bus structure
    // members are matched by position.
    argument.beginStructure();
    argument << shortcut.id << shortcut.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.options;
    argument.endStructure();
    return argument;
}

} // namespace quorvel::platform::linux_backend
