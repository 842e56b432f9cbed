/*
 * Converts the layout to and from its stored text through one table, which also supplies the list
 * of cases.
 */
#include "design/PanelLayout.h"

namespace quorvel::panelLayout {

namespace {
struct Row {
    PanelLayout value;
    const char* raw;
};

// A new enum case needs a row here: without one it is missing from `allCases`, and `rawValue`
// returns the first row's text for it.
const Row kRows[] = {
    {PanelLayout::columns, "columns"},
    {PanelLayout::focused, "focused"},
};
} // namespace

QList<PanelLayout> allCases()
{
    QList<PanelLayout> cases;
    for (const Row& r : kRows)
        cases << r.value;
    return cases;
}

QString rawValue(PanelLayout value)
{
    for (const Row& r : kRows)
        if (r.value == value)
            return QString::fromLatin1(r.raw);
    return QString::fromLatin1(kRows[0].raw);
}

std::optional<PanelLayout> fromRawValue(const QString& raw)
{
    for (const Row& r : kRows)
        if (raw == QLatin1String(r.raw))
            return r.value;
    return std::nullopt;
}

} // namespace quorvel::panelLayout
