/*
 * Keeps four flags fed by four desktop settings and combines them in pairs into the two options it
 * reports. Replies to the reads and change signals from the bus both end in apply, which updates
 * one flag and emits changed only when a combined option flips.
 */
#include "platform/linux/PortalAccessibilityOptions.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace quorvel::platform::linux_backend {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGnomeAnimations = QStringLiteral("enable-animations");
const QString kKdeGlobals = QStringLiteral("org.kde.kdeglobals.KDE");
const QString kKdeAnimationFactor = QStringLiteral("AnimationDurationFactor");
const QString kGnomeAccessibility = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString kGnomeHighContrast = QStringLiteral("high-contrast");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kContrast = QStringLiteral("contrast");

constexpr uint kMoreContrast = 1;

// Older portals wrap the value of Read in a second variant.
QVariant unwrapped(QVariant value)
{
    // Peels off every layer, since the type checks below would reject a value that is still
    // wrapped.
    while (value.typeId() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The type check matters most when false is expected: an invalid variant from a failed read also
// converts to false, and without the check it would count as animations switched off.
bool isBoolean(const QVariant& value, bool expected)
{
    return value.typeId() == QMetaType::Bool && value.toBool() == expected;
}

bool isNumber(const QVariant& value, double expected)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool && number == expected;
}
} // namespace

void PortalAccessibilityOptions::follow(QDBusConnection connection)
{
    connection_ = std::move(connection);
    if (!connection_.isConnected())
        return;
    // Subscribing comes before the first read, so a change made while the reads are under way
    // still arrives.
    connection_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    // Only registration is watched: when the portal leaves the bus, the flags keep their last
    // values until it returns and readAll runs again.
    auto* watcher = new QDBusServiceWatcher(kService, connection_, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &PortalAccessibilityOptions::readAll);
    readAll();
}

bool PortalAccessibilityOptions::reduceMotion() const
{
    return animationsDisabled_ || animationFactorZero_;
}

bool PortalAccessibilityOptions::reduceTransparency() const
{
    return gnomeHighContrast_ || portalHighContrast_;
}

void PortalAccessibilityOptions::readAll()
{
    read(kGnomeInterface, kGnomeAnimations);
    read(kKdeGlobals, kKdeAnimationFactor);
    read(kGnomeAccessibility, kGnomeHighContrast);
    read(kAppearance, kContrast);
}

// A key the desktop does not have, or a portal that does not answer, leaves its flag off.
void PortalAccessibilityOptions::read(const QString& settingNamespace, const QString& key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << settingNamespace << key;
    // The pending call is a child of this object, which is also the connection's context, so no
    // reply reaches apply after destruction.
    auto* pending = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, settingNamespace, key](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *done;
        // An error becomes an invalid variant, which fails both type checks. On a repeated read
        // this also clears a flag that was set earlier.
        apply(settingNamespace, key, reply.isError() ? QVariant() : reply.value().variant());
    });
}

void PortalAccessibilityOptions::onSettingChanged(const QString& settingNamespace, const QString& key,
                                                  const QDBusVariant& value)
{
    apply(settingNamespace, key, value.variant());
}

void PortalAccessibilityOptions::apply(const QString& settingNamespace, const QString& key, const QVariant& raw)
{
    const QVariant value = unwrapped(raw);
    const bool motionBefore = reduceMotion();
    const bool transparencyBefore = reduceTransparency();
    if (settingNamespace == kGnomeInterface && key == kGnomeAnimations)
        animationsDisabled_ = isBoolean(value, false);
    else if (settingNamespace == kKdeGlobals && key == kKdeAnimationFactor)
        animationFactorZero_ = isNumber(value, 0);
    else if (settingNamespace == kGnomeAccessibility && key == kGnomeHighContrast)
        gnomeHighContrast_ = isBoolean(value, true);
    else if (settingNamespace == kAppearance && key == kContrast)
        portalHighContrast_ = isNumber(value, kMoreContrast);
    else
        return;
    // Compares the combined options, not the single flags: if animationsDisabled_ is already true,
    // animationFactorZero_ turning true leaves reduceMotion unchanged and nothing is emitted.
    if (reduceMotion() != motionBefore || reduceTransparency() != transparencyBefore)
        Q_EMIT changed();
}

} // namespace quorvel::platform::linux_backend
