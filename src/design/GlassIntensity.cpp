/*
 * Converts glass intensities to and from their raw texts, with one table serving all three
 * functions.
 */
#include "design/GlassIntensity.h"

namespace quorvel::glassIntensity {

namespace {
struct Row {
    GlassIntensity value;
    const char* raw;
};

// The row order is the order allCases() returns, and the first row is also the fallback of
// rawValue().
const Row kRows[] = {
    {GlassIntensity::light, "light"},
    {GlassIntensity::medium, "medium"},
    {GlassIntensity::heavy, "heavy"},
};
} // namespace

QList<GlassIntensity> allCases()
{
    QList<GlassIntensity> cases;
    for (const Row& r : kRows)
        cases << r.value;
    return cases;
}

QString rawValue(GlassIntensity value)
{
    for (const Row& r : kRows)
        if (r.value == value)
            return QString::fromLatin1(r.raw);
    return QString::fromLatin1(kRows[0].raw);
}

std::optional<GlassIntensity> fromRawValue(const QString& raw)
{
    // The comparison is exact, so "heavy" is found while "Heavy" gives nothing.
    for (const Row& r : kRows)
        if (raw == QLatin1String(r.raw))
            return r.value;
    return std::nullopt;
}

} // namespace quorvel::glassIntensity
