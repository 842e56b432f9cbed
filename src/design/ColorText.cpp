/*
 * Converts between accent texts and colours. Reading strips the decoration, checks the length and
 * then parses the digits as one number that is split into channels; writing rounds each channel to
 * a byte and prints it in hex.
 */
#include "design/ColorText.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr int kDigits = 6;

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Base-16 digits with an optional leading "+"; the value always fits 32 bits here.
std::optional<quint32> parseUnsignedHex(QStringView text)
{
    if (text.startsWith(QLatin1Char('+')))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<quint32>(digit);
    }
    return value;
}

int channel(float component)
{
    // A component of 0.5 gives 127.5, which rounds to 128 and prints as 80.
    return std::clamp(static_cast<int>(std::round(component * 255.0)), 0, 255);
}
} // namespace

std::optional<QColor> colorFromHex(const QString& text)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits = digits.mid(1);
    // Short forms such as "#FFF" and eight-digit texts with alpha are refused here.
    if (digits.size() != kDigits)
        return std::nullopt;
    const auto value = parseUnsignedHex(digits);
    if (!value)
        return std::nullopt;
    // "#FF9F45" splits into 255, 159 and 69.
    return QColor::fromRgb(int((*value >> 16) & 0xFF), int((*value >> 8) & 0xFF), int(*value & 0xFF));
}

QString hexString(const QColor& color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::white);
    // The zero fill keeps two digits per channel, so 5 becomes "05".
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace quorvel
