#pragma once

#include "platform/DefaultsStorage.h"

#include <QSettings>

namespace quorvel::platform::linux_backend {

// The user defaults as an INI file in the XDG config folder (~/.config/Quorvel/Quorvel.ini). Every
// change is written at once; the file is replaced whole (written aside, then renamed), so a write that
// fails (a full or read-only folder) leaves the file on disk as it was. A failure is logged once per
// cause with the file's path; the value stays in memory for this run and goes with the next write
// that succeeds.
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
    void persist();

    mutable QSettings settings_;
    QSettings::Status reported_ = QSettings::NoError;
};

} // namespace quorvel::platform::linux_backend
