#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace quorvel {

// Numbers whose digits all take the same width, so a clock or a percentage does not jitter as it
// changes. Inter's tabular figures cannot be switched on through Qt 6.4, so every digit is laid in a
// cell as wide as the font's widest digit and centred in it; other characters keep their own advance.
namespace tabularDigits {

// The width of `text` laid out this way.
double width(const QFont& font, const QString& text);
// The left edge of each character's cell, followed by the end of the last one (size + 1 values).
QList<double> cellEdges(const QFont& font, const QString& text);
// Draws `text` from `origin` (left end of the baseline).
void draw(QPainter& painter, const QPointF& origin, const QFont& font, const QString& text, const QColor& color);

} // namespace tabularDigits

} // namespace quorvel
