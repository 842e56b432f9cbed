/*
 * Converts themes to their stored text and back through one table, whose row order is also the
 * order allCases returns.
 */
#include "design/WindowTheme.h"

namespace quorvel::windowTheme {

namespace {
struct Row {
    WindowTheme value;
    const char* raw;
};

// rawValue falls back to the first row for a value without a row, so system has to stay on top.
const Row kRows[] = {
    {WindowTheme::system, "system"},
    {WindowTheme::light, "light"},
    {WindowTheme::dark, "dark"},
};
} // namespace

QList<WindowTheme> allCases()
{
    QList<WindowTheme> cases;
    for (const Row& r : kRows)
        cases << r.value;
    return cases;
}

QString rawValue(WindowTheme value)
{
    for (const Row& r : kRows)
        if (r.value == value)
            return QString::fromLatin1(r.raw);
    return QString::fromLatin1(kRows[0].raw);
}

std::optional<WindowTheme> fromRawValue(const QString& raw)
{
    for (const Row& r : kRows)
        if (raw == QLatin1String(r.raw))
            return r.value;
    return std::nullopt;
}

} // namespace quorvel::windowTheme
