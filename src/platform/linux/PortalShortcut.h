#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace quorvel::platform::linux_backend {

// One shortcut as the desktop portal's GlobalShortcuts interface passes it: an id and its options
// ("description", "preferred_trigger" going in; "trigger_description" coming back), D-Bus type (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap options;

    bool operator==(const PortalShortcut&) const = default;

    // Makes the type and its list known to QtDBus; safe to call more than once.
    static void registerTypes();
    // The shortcuts in a reply's "shortcuts" entry, or none when it has another shape.
    static QList<PortalShortcut> fromVariant(const QVariant& value);
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

} // namespace quorvel::platform::linux_backend

Q_DECLARE_METATYPE(quorvel::platform::linux_backend::PortalShortcut)
