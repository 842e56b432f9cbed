#pragma once

#include "foundation/UserDefaults.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace quorvel {

// How values of one type live in the user defaults: the stored form and the reading of a key, which
// falls back to the registered value and then to the type's empty value when nothing usable is stored.
template <typename T>
struct PreferenceCodec;

template <>
struct PreferenceCodec<bool> {
    static QVariant stored(bool value) { return value; }
    static bool read(const UserDefaults& defaults, const QString& key) { return defaults.boolValue(key); }
};

template <>
struct PreferenceCodec<double> {
    static QVariant stored(double value) { return value; }
    static double read(const UserDefaults& defaults, const QString& key) { return defaults.doubleValue(key); }
};

template <>
struct PreferenceCodec<QString> {
    static QVariant stored(const QString& value) { return value; }
    static QString read(const UserDefaults& defaults, const QString& key) { return defaults.stringValue(key); }
};

// Dates are stored as date objects; anything else reads as the distant past (1 January of year 1, UTC).
template <>
struct PreferenceCodec<QDateTime> {
    static QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }
    static QVariant stored(const QDateTime& value) { return value; }
    static QDateTime read(const UserDefaults& defaults, const QString& key)
    {
        return defaults.storedDate(key).value_or(distantPast());
    }
};

// An enumeration kept as its raw text; a text naming no case (letter case matters) reads as `Fallback`.
template <typename E, QString (*Raw)(E), std::optional<E> (*Parse)(const QString&), E Fallback>
struct EnumTextCodec {
    static QVariant stored(E value) { return Raw(value); }
    static E read(const UserDefaults& defaults, const QString& key)
    {
        return Parse(defaults.stringValue(key)).value_or(Fallback);
    }
};

// One preference, described once: its key (the property's name), the value registered for it at start
// (none: the type's empty value applies) and the limit applied when it is read (the limited value is
// not written back). Registration, loading and every set go through it.
template <typename T, typename Codec = PreferenceCodec<T>>
struct Preference {
    const char* key;
    std::optional<T> registered = std::nullopt;
    T (*limit)(T) = nullptr;

    QString name() const { return QLatin1String(key); }
    std::optional<QVariant> registration() const
    {
        return registered ? std::optional<QVariant>(Codec::stored(*registered)) : std::nullopt;
    }
    T read(const UserDefaults& defaults) const
    {
        const T value = Codec::read(defaults, name());
        return limit ? limit(value) : value;
    }
    void write(UserDefaults& defaults, const T& value) const { defaults.setObject(name(), Codec::stored(value)); }
};

} // namespace quorvel
