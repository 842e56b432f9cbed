#pragma once

#include "platform/DefaultsStorage.h"

#include <QSettings>

namespace quorvel::platform::linux_backend {

// The user defaults as an INI file in the XDG config folder (~/.config/Quorvel/Quorvel.ini).
class SettingsFileStorage final : public DefaultsStorage {
public:
    SettingsFileStorage();
    // A storage on an explicit file, for tools and tests.
    explicit SettingsFileStorage(const QString& filePath);

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    QString filePath() const { return settings_.fileName(); }

private:
    mutable QSettings settings_;
};

} // namespace quorvel::platform::linux_backend
