#include "modules/ModuleText.h"

namespace quorvel {

QFont moduleFont(double pixelSize, QFont::Weight weight, double tracking)
{
    QFont font;
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(weight);
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

QFont sectionTitleFont()
{
    return moduleFont(10, QFont::DemiBold, 0.8);
}

} // namespace quorvel
