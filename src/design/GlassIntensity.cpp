/*
 * Pairs each intensity with its stored text in one table that all three functions hand to shared
 * helpers. Changing a text here would leave preferences saved under the old one unmatched.
 */
#include "design/GlassIntensity.h"

#include "foundation/RawValueRow.h"

namespace quorvel::glassIntensity {

namespace {
const RawValueRow<GlassIntensity> kRows[] = {
    {GlassIntensity::light, "light"},
    {GlassIntensity::medium, "medium"},
    {GlassIntensity::heavy, "heavy"},
};
} // namespace

QList<GlassIntensity> allCases()
{
    return rawValues::allCases(kRows);
}

QString rawValue(GlassIntensity value)
{
    return rawValues::rawValue(kRows, value);
}

std::optional<GlassIntensity> fromRawValue(const QString& raw)
{
    return rawValues::fromRawValue(kRows, raw);
}

} // namespace quorvel::glassIntensity
