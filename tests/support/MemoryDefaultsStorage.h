#pragma once

#include "platform/DefaultsStorage.h"

#include <QStringList>
#include <QVariantMap>

namespace quorvel::test {

// In-memory user-defaults storage that records every write, so tests can tell "wrote the same value"
// from "wrote nothing".
class MemoryDefaultsStorage final : public platform::DefaultsStorage {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        values.insert(key, value);
        writes.append(key);
    }
    void remove(const QString& key) override
    {
        values.remove(key);
        writes.append(key);
    }

    QVariantMap values;
    QStringList writes; // every key written or removed, in order
};

} // namespace quorvel::test
