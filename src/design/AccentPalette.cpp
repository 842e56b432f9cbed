/*
 * Supplies the fixed list of accent swatches and resolves an accent text to a colour, with the
 * same hex parser reading the text and the fallback.
 */
#include "design/AccentPalette.h"

#include "design/ColorText.h"

namespace quorvel {

QList<AccentPalette::Swatch> AccentPalette::swatches()
{
    return {
        {QStringLiteral("Blue"), QStringLiteral("#3D9BFF")},
        {QStringLiteral("Indigo"), QStringLiteral("#7A7BFF")},
        {QStringLiteral("Purple"), QStringLiteral("#B36BFF")},
        {QStringLiteral("Pink"), QStringLiteral("#FF6FA8")},
        {QStringLiteral("Red"), QStringLiteral("#FF6B5E")},
        {QStringLiteral("Orange"), QStringLiteral("#FF9F45")},
        {QStringLiteral("Green"), QStringLiteral("#4FD07A")},
        {QStringLiteral("Teal"), QStringLiteral("#3FD0C9")},
    };
}

QColor accentColor(const QString& accentHex)
{
    if (auto color = colorFromHex(accentHex))
        return *color;
    // Dereferenced without a check, so fallbackHex has to stay a text that colorFromHex accepts.
    return *colorFromHex(AccentPalette::fallbackHex);
}

} // namespace quorvel
