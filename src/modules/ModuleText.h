#pragma once

#include <QFont>
#include <QString>

namespace quorvel {

// The program font at a pixel size and weight; `tracking` adds that many pixels between letters.
QFont moduleFont(double pixelSize, QFont::Weight weight, double tracking = 0);

// The font of a module's section title (10 px semibold, slightly tracked, shown in capitals).
QFont sectionTitleFont();

} // namespace quorvel
