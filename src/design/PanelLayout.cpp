/*
 * Three lookups share one table that pairs each layout with its raw text.
 */
#include "design/PanelLayout.h"

#include "foundation/RawValueRow.h"

namespace quorvel::panelLayout {

namespace {
// Settings store these texts, so changing one leaves values saved earlier without a match.
const RawValueRow<PanelLayout> kRows[] = {
    {PanelLayout::columns, "columns"},
    {PanelLayout::focused, "focused"},
};
} // namespace

QList<PanelLayout> allCases()
{
    return rawValues::allCases(kRows);
}

QString rawValue(PanelLayout value)
{
    return rawValues::rawValue(kRows, value);
}

std::optional<PanelLayout> fromRawValue(const QString& raw)
{
    return rawValues::fromRawValue(kRows, raw);
}

} // namespace quorvel::panelLayout
