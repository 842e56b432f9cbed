/*
 * Builds the section title font, with 0.8 pixels added after each letter.
 */
#include "modules/ModuleText.h"

#include "design/NotchFont.h"

namespace quorvel {

QFont sectionTitleFont()
{
    QFont font = notchFont(10, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    return font;
}

} // namespace quorvel
