#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace quorvel {

// The colour an accent text such as "#3D9BFF" names: six hexadecimal digits after an optional "#",
// white space around it ignored. Like the usual unsigned parser, a leading "+" is accepted as one of
// the six characters ("+3D9BF" names 0x03D9BF). Anything else names no colour.
std::optional<QColor> colorFromHex(const QString& text);

// The accent text of a colour in sRGB, "#RRGGBB" in upper case, each channel rounded half away from
// zero. An invalid colour reads as white.
QString hexString(const QColor& color);

} // namespace quorvel
