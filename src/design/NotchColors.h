#pragma once

#include <QColor>

namespace quorvel {

// Views on the black notch draw in white and white with an opacity.
inline QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

} // namespace quorvel
