#include "design/NotchFont.h"

#include <QFontMetricsF>

#include <cmath>

namespace quorvel {

namespace {
// Point sizes are resolved at 96 dots per inch for widgets and images alike.
constexpr double kPointsPerPixel = 72.0 / 96.0;
} // namespace

QFont notchFont(double pixelSize, QFont::Weight weight)
{
    QFont font;
    if (pixelSize == std::floor(pixelSize))
        font.setPixelSize(static_cast<int>(pixelSize));
    else
        font.setPointSizeF(pixelSize * kPointsPerPixel);
    font.setWeight(weight);
    return font;
}

double lineHeight(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.ascent() + metrics.descent();
}

} // namespace quorvel
