/*
 * Converts window themes to and from their stored text, all through one table.
 */
#include "design/WindowTheme.h"

#include "foundation/RawValueRow.h"

namespace quorvel::windowTheme {

namespace {
// A new enum case needs a row here; changing a text leaves values stored under it unmatched.
const RawValueRow<WindowTheme> kRows[] = {
    {WindowTheme::system, "system"},
    {WindowTheme::light, "light"},
    {WindowTheme::dark, "dark"},
};
} // namespace

QList<WindowTheme> allCases()
{
    return rawValues::allCases(kRows);
}

QString rawValue(WindowTheme value)
{
    return rawValues::rawValue(kRows, value);
}

std::optional<WindowTheme> fromRawValue(const QString& raw)
{
    return rawValues::fromRawValue(kRows, raw);
}

} // namespace quorvel::windowTheme
