#include "design/Blur.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {

// One horizontal box pass of half-width `r` over premultiplied ARGB rows, written transposed so the
// next pass runs over the other axis.
void boxPassTransposed(const QImage& source, QImage& target, int r)
{
    const int w = source.width();
    const int h = source.height();
    const int window = 2 * r + 1;
    std::vector<int> sum(4);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::fill(sum.begin(), sum.end(), 0);
        const auto at = [&](int x) { return row[std::clamp(x, 0, w - 1)]; };
        const auto add = [&](QRgb p, int sign) {
            sum[0] += sign * qAlpha(p);
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        };
        for (int x = -r; x <= r; ++x)
            add(x < 0 || x >= w ? 0 : at(x), 1);
        for (int x = 0; x < w; ++x) {
            auto* out = reinterpret_cast<QRgb*>(target.scanLine(x));
            out[y] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            const int leaving = x - r;
            const int entering = x + r + 1;
            add(leaving < 0 ? 0 : at(leaving), -1);
            add(entering >= w ? 0 : at(entering), 1);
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
