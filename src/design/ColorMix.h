#pragma once

#include <QColor>

#include <algorithm>

namespace quorvel {

// The colour `amount` of the way from `from` to `to` (0 to 1, clamped), channel by channel with alpha.
inline QColor mixed(const QColor& from, const QColor& to, double amount)
{
    const double t = std::clamp(amount, 0.0, 1.0);
    const auto channel = [t](float a, float b) { return float(a + (b - a) * t); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

// `color` with its alpha scaled by `opacity`, as a painter's opacity fades a fill's colour.
inline QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

} // namespace quorvel
