#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace quorvel {

namespace AccentPalette {

// One accent the settings offer; identified by its name.
struct Swatch {
    QString name;
    QString hex;

    bool operator==(const Swatch&) const = default;
};

// The default accent, and the one used wherever an accent text names no colour.
inline const QString fallbackHex = QStringLiteral("#3D9BFF");

// The offered accents, in the order the picker shows them.
QList<Swatch> swatches();

} // namespace AccentPalette

// The colour of an accent text, or the fallback accent when the text names no colour.
QColor accentColor(const QString& accentHex);

} // namespace quorvel
