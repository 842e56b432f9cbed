#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>

namespace quorvel {

// One case of an enum persisted by its raw text. A table of them, in the order the settings list the
// cases, gives the enum's allCases, rawValue and fromRawValue through the functions below.
template <typename Enum>
struct RawValueRow {
    Enum value;
    const char* raw;
};

namespace rawValues {

template <typename Enum, std::size_t N>
QList<Enum> allCases(const RawValueRow<Enum> (&rows)[N])
{
    QList<Enum> cases;
    for (const RawValueRow<Enum>& r : rows)
        cases << r.value;
    return cases;
}

// A value outside the table (a cast from a wider integer) reads as the first case.
template <typename Enum, std::size_t N>
QString rawValue(const RawValueRow<Enum> (&rows)[N], Enum value)
{
    for (const RawValueRow<Enum>& r : rows)
        if (r.value == value)
            return QString::fromLatin1(r.raw);
    return QString::fromLatin1(rows[0].raw);
}

// The case whose raw text is exactly `raw` (letter case matters), else nothing.
template <typename Enum, std::size_t N>
std::optional<Enum> fromRawValue(const RawValueRow<Enum> (&rows)[N], const QString& raw)
{
    for (const RawValueRow<Enum>& r : rows)
        if (raw == QLatin1String(r.raw))
            return r.value;
    return std::nullopt;
}

} // namespace rawValues
} // namespace quorvel
