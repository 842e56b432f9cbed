#pragma once

#include <QColor>
#include <QString>

namespace quorvel {

// The colour a symbol drawn "in its multicolour rendering" takes. The glyphs are single outlines, so
// each weather symbol gets the colour of its telling part (sun yellow, rain blue, cloud white) instead
// of one colour per layer; other symbols stay white.
QColor multicolorSymbolColor(const QString& name);

} // namespace quorvel
