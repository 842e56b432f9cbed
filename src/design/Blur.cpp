#include "design/Blur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

// One horizontal box pass of half-width `r` over premultiplied ARGB rows, written transposed so the
// next pass runs over the other axis. The window's averages come from a table: a division per channel
// and pixel made the first opening's shadows cost more than the rest of its frame.
void boxPassTransposed(const QImage& source, QImage& target, int r)
{
    const int w = source.width();
    const int h = source.height();
    const int window = 2 * r + 1;
    std::vector<uchar> average(255 * window + 1);
    for (std::size_t sum = 0; sum < average.size(); ++sum)
        average[sum] = static_cast<uchar>(sum / window);
    uchar* targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        const auto at = [&](int x) { return x < 0 || x >= w ? QRgb(0) : row[x]; };
        int alpha = 0, red = 0, green = 0, blue = 0;
        const auto add = [&](QRgb p, int sign) {
            alpha += sign * qAlpha(p);
            red += sign * qRed(p);
            green += sign * qGreen(p);
            blue += sign * qBlue(p);
        };
        for (int x = -r; x <= r; ++x)
            add(at(x), 1);
        for (int x = 0; x < w; ++x) {
            auto* out = reinterpret_cast<QRgb*>(targetBits + x * targetStride);
            out[y] = qRgba(average[red], average[green], average[blue], average[alpha]);
            add(at(x - r), -1);
            add(at(x + r + 1), 1);
        }
    }
}

} // namespace

QImage blurred(const QImage& image, double radius)
{
    const int margin = static_cast<int>(std::ceil(radius));
    QImage canvas(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.drawImage(margin, margin, image);
    }
    // Three box passes of this half-width come close to a Gaussian whose sigma is half the radius.
    const int r = std::max(1, static_cast<int>(std::round(radius / 2 * 0.9)));
    QImage transposed(canvas.height(), canvas.width(), QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        boxPassTransposed(canvas, transposed, r);
        boxPassTransposed(transposed, canvas, r);
    }
    return canvas;
}

} // namespace quorvel
