/*
 * Layers typed reads over two sources: the platform's storage backend, asked afresh on each read,
 * and an in-memory map of registered values. A typed read passes the raw stored value through a
 * strict converter that yields nullopt for a type it does not accept; the plain reads then put the
 * registered value through the same converter. Writes and removals go to the backend alone, so
 * removing a key brings its registered value back into view.
 */
#include "foundation/UserDefaults.h"

#include "platform/DefaultsStorage.h"
#include "platform/Platform.h"


namespace quorvel {

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    // Merges into what is registered already: a repeated key takes the new value, other keys stay.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        registered_.insert(it.key(), it.value());
}

QVariant UserDefaults::stored(const QString& key) const
{
    return platform::get<platform::DefaultsStorage>().value(key);
}

bool UserDefaults::contains(const QString& key) const
{
    // Registered values do not count here, while a stored value of the wrong type does.
    return stored(key).isValid();
}

QVariant UserDefaults::object(const QString& key) const
{
    const QVariant raw = stored(key);
    // No type check: a mistyped stored value is returned as it is and hides the registered one,
    // unlike in the typed reads.
    return raw.isValid() ? raw : registered_.value(key);
}

std::optional<bool> UserDefaults::asBool(const QVariant& raw)
{
    // Numbers are not taken as booleans: a stored 1 gives nullopt, and so does the text "True",
    // since the match is exact.
    switch (raw.typeId()) {
    case QMetaType::Bool:
        return raw.toBool();
    case QMetaType::QString: {
        // Text storage hands booleans back as their text.
        const QString text = raw.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> UserDefaults::asDouble(const QVariant& raw)
{
    // Booleans are left out on purpose of the type list, as QVariant would otherwise turn true
    // into 1. Text is parsed after trimming: " 2.5 " gives 2.5, "abc" gives nullopt.
    switch (raw.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return raw.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double value = raw.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> UserDefaults::asString(const QVariant& raw)
{
    // The type is checked first because toString() would also turn a number into text.
    if (raw.typeId() != QMetaType::QString)
        return std::nullopt;
    return raw.toString();
}

std::optional<QDateTime> UserDefaults::asDate(const QVariant& raw)
{
    if (raw.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    const QDateTime date = raw.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<bool> UserDefaults::storedBool(const QString& key) const { return asBool(stored(key)); }
std::optional<double> UserDefaults::storedDouble(const QString& key) const { return asDouble(stored(key)); }
std::optional<QString> UserDefaults::storedString(const QString& key) const { return asString(stored(key)); }
std::optional<QDateTime> UserDefaults::storedDate(const QString& key) const { return asDate(stored(key)); }

std::optional<QByteArray> UserDefaults::storedData(const QString& key) const
{
    const QVariant raw = stored(key);
    if (raw.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return raw.toByteArray();
}

bool UserDefaults::boolValue(const QString& key) const
{
    // With "yes" stored and true registered, asBool rejects the text and the result is true; with
    // nothing registered it is false.
    return storedBool(key).value_or(asBool(registered_.value(key)).value_or(false));
}

double UserDefaults::doubleValue(const QString& key) const
{
    return storedDouble(key).value_or(asDouble(registered_.value(key)).value_or(0.0));
}

QString UserDefaults::stringValue(const QString& key) const
{
    return storedString(key).value_or(asString(registered_.value(key)).value_or(QString()));
}

std::optional<QDateTime> UserDefaults::dateValue(const QString& key) const
{
    if (auto date = storedDate(key))
        return date;
    // A date has no natural empty value, so a miss in both sources stays nullopt.
    return asDate(registered_.value(key));
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    platform::get<platform::DefaultsStorage>().setValue(key, value);
}

void UserDefaults::setBool(const QString& key, bool value) { setObject(key, value); }
void UserDefaults::setDouble(const QString& key, double value) { setObject(key, value); }
void UserDefaults::setString(const QString& key, const QString& value) { setObject(key, value); }
void UserDefaults::setDate(const QString& key, const QDateTime& value) { setObject(key, value); }
void UserDefaults::setData(const QString& key, const QByteArray& value) { setObject(key, value); }

void UserDefaults::remove(const QString& key)
{
    platform::get<platform::DefaultsStorage>().remove(key);
}

} // namespace quorvel
