#pragma once

#include <QFont>

namespace quorvel {

// The program's font at a size in logical pixels (a half-pixel size such as 13.5 is kept), in one of
// the weights the views use. Inter has no rounded design, so "rounded" texts use it as it is.
QFont notchFont(double pixelSize, QFont::Weight weight = QFont::Normal);

// The line box a font needs: ascent plus descent.
double lineHeight(const QFont& font);

} // namespace quorvel
