#pragma once

#include <QString>
#include <QVariant>

namespace quorvel::platform {

// Persistent key-value storage behind the user defaults. Values come back as the storage keeps them
// (a text store may hand a boolean back as "true"); typing is the user defaults' business.
class DefaultsStorage {
public:
    virtual ~DefaultsStorage() = default;
    // The stored value, or an invalid QVariant when the key is absent.
    virtual QVariant value(const QString& key) const = 0;
    // Stores and persists at once.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;
};

} // namespace quorvel::platform
