#include "platform/linux/SettingsFileStorage.h"

namespace quorvel::platform::linux_backend {

SettingsFileStorage::SettingsFileStorage()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quorvel"), QStringLiteral("Quorvel"))
{
}

SettingsFileStorage::SettingsFileStorage(const QString& filePath)
    : settings_(filePath, QSettings::IniFormat)
{
}

QVariant SettingsFileStorage::value(const QString& key) const
{
    return settings_.value(key);
}

void SettingsFileStorage::setValue(const QString& key, const QVariant& value)
{
    settings_.setValue(key, value);
    settings_.sync();
}

void SettingsFileStorage::remove(const QString& key)
{
    settings_.remove(key);
    settings_.sync();
}

} // namespace quorvel::platform::linux_backend
