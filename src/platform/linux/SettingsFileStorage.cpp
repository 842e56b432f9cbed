#include "platform/linux/SettingsFileStorage.h"

#include "foundation/Log.h"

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
    persist();
}

void SettingsFileStorage::remove(const QString& key)
{
    settings_.remove(key);
    persist();
}

// QSettings keeps the first error it met, so a failure is reported the first time it appears; a
// malformed file found on reading is not a failed write.
void SettingsFileStorage::persist()
{
    settings_.sync();
    const QSettings::Status status = settings_.status();
    if (status != QSettings::AccessError || reported_ == status)
        return;
    reported_ = status;
    log::write(lcPreferences,
               QStringLiteral("could not save the preferences to %1: the file could not be written.").arg(filePath()));
}

} // namespace quorvel::platform::linux_backend
