#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The one table from the system symbol names the program uses ("speaker.wave.2.fill") to the
// Material Icons glyph that stands in for each of them.
class SymbolCatalog {
public:
    // The Material Icons codepoint drawn for `name`; none for a name the table does not hold.
    static std::optional<char32_t> glyph(const QString& name);
    static bool contains(const QString& name);
    // Every name in the table, in table order.
    static QStringList names();
};

} // namespace quorvel
