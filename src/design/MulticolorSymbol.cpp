/*
 * Finds a symbol's colour in a fixed table and falls back to white for a name without a row.
 */
#include "design/MulticolorSymbol.h"

#include "design/SymbolName.h"

#include <QHash>

namespace quorvel {

QColor multicolorSymbolColor(const QString& name)
{
    // Built on the first call and reused afterwards. Names match whole, so the filled and the
    // outlined "cloud.sun" each need a row of their own.
    static const QHash<QString, QColor> colors = {
        {"sun.max.fill"_sym, QColor(0xFF, 0xCC, 0x00)},
        {"sun.min.fill"_sym, QColor(0xFF, 0xCC, 0x00)},
        {"cloud.sun.fill"_sym, QColor(0xFF, 0xE0, 0x80)},
        {"cloud.sun"_sym, QColor(0xFF, 0xE0, 0x80)},
        {"moon.stars.fill"_sym, QColor(0xF2, 0xEC, 0xC8)},
        {"cloud.moon.fill"_sym, QColor(0xE4, 0xE4, 0xF0)},
        {"cloud.drizzle.fill"_sym, QColor(0x7C, 0xC4, 0xFF)},
        {"cloud.rain.fill"_sym, QColor(0x5A, 0xB4, 0xFF)},
        {"cloud.heavyrain.fill"_sym, QColor(0x3D, 0x9B, 0xFF)},
        {"cloud.bolt.rain.fill"_sym, QColor(0xFF, 0xD6, 0x0A)},
    };
    return colors.value(name, QColor(Qt::white));
}

} // namespace quorvel
