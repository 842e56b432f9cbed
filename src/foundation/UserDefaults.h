#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace quorvel {

// The user defaults: registered defaults over persistent storage, with typed reads.
//
// `stored*` reads tell a stored value from a missing or mistyped one (nullopt for both; `contains`
// tells them apart). The plain typed reads fall back to the registered default, then to the type's
// empty value, so a stored text where a number belongs reads as if nothing were stored.
class UserDefaults {
public:
    // The process-wide defaults over the installed storage backend.
    static UserDefaults& standard();

    // Registered values are used when a key has no usable stored value; they are never written.
    void registerDefaults(const QVariantMap& defaults);

    bool contains(const QString& key) const;
    QVariant object(const QString& key) const; // stored, else registered, else invalid

    std::optional<bool> storedBool(const QString& key) const;
    std::optional<double> storedDouble(const QString& key) const;
    std::optional<QString> storedString(const QString& key) const;
    std::optional<QDateTime> storedDate(const QString& key) const;
    std::optional<QByteArray> storedData(const QString& key) const;

    bool boolValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    QString stringValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setDate(const QString& key, const QDateTime& value);
    void setData(const QString& key, const QByteArray& value);
    void setObject(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Typed interpretation of a raw value, shared by stored and registered reads.
    static std::optional<bool> asBool(const QVariant& raw);
    static std::optional<double> asDouble(const QVariant& raw);
    static std::optional<QString> asString(const QVariant& raw);
    static std::optional<QDateTime> asDate(const QVariant& raw);

private:
    QVariant stored(const QString& key) const;
    QVariantMap registered_;
};

} // namespace quorvel
