#pragma once

#include "platform/AccessibilityDisplayOptions.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QString>

namespace quorvel::platform::linux_backend {

// Reduce Motion and Reduce Transparency from the desktop's own settings, read through the XDG desktop
// portal's Settings interface: GNOME's animation switch or KDE's animation speed factor of 0 reduce
// motion; GNOME's high-contrast switch or the portal's contrast preference reduce transparency.
//
// Nothing touches a bus until `follow` is given one (the program's start does not wait for the
// session bus). Every call is asynchronous; until the replies arrive, and without a portal or a
// session bus, both options read false. Changes are followed through the portal's SettingChanged
// signal, and the settings are read again whenever the portal (re)appears on the bus.
class PortalAccessibilityOptions final : public AccessibilityDisplayOptions {
    Q_OBJECT
public:
    using AccessibilityDisplayOptions::AccessibilityDisplayOptions;

    // Reads the settings through `connection` and follows them from then on. Once only.
    void follow(QDBusConnection connection);

    bool reduceMotion() const override;
    bool reduceTransparency() const override;

private Q_SLOTS:
    // Connected by name: QtDBus delivers bus signals only to slots.
    void onSettingChanged(const QString& settingNamespace, const QString& key, const QDBusVariant& value);

private:
    void readAll();
    void read(const QString& settingNamespace, const QString& key);
    void apply(const QString& settingNamespace, const QString& key, const QVariant& value);

    QDBusConnection connection_{QString()}; // none until followed
    bool animationsDisabled_ = false;  // GNOME: enable-animations is false
    bool animationFactorZero_ = false; // KDE: AnimationDurationFactor is 0
    bool gnomeHighContrast_ = false;   // GNOME: a11y high-contrast is true
    bool portalHighContrast_ = false;  // freedesktop appearance: contrast is 1 (more)
};

} // namespace quorvel::platform::linux_backend
