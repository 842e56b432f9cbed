/*
 * Lays text out one character at a time, so strings that differ only in their digits, such as
 * 11:11 and 00:00, have equal widths. Measuring and drawing share the same cell edges and
 * therefore agree.
 */
#include "design/TabularDigits.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quorvel::tabularDigits {

namespace {

double digitCell(const QFontMetricsF& metrics)
{
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

double advance(const QFontMetricsF& metrics, double cell, QChar c)
{
    // isDigit also accepts decimal digits of other scripts; they take the cell measured from 0 to
    // 9.
    return c.isDigit() ? cell : metrics.horizontalAdvance(c);
}

} // namespace

QList<double> cellEdges(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const double cell = digitCell(metrics);
    QList<double> edges;
    edges.reserve(text.size() + 1);
    double x = 0;
    edges.append(x);
    for (const QChar c : text) {
        x += advance(metrics, cell, c);
        edges.append(x);
    }
    return edges;
}

double width(const QFont& font, const QString& text)
{
    // The edges start with 0 even for empty text, so back() is valid and gives width 0.
    return cellEdges(font, text).back();
}

void draw(QPainter& painter, const QPointF& origin, const QFont& font, const QString& text, const QColor& color)
{
    const QFontMetricsF metrics(font);
    const QList<double> edges = cellEdges(font, text);
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double cellWidth = edges[i + 1] - edges[i];
        // In a cell of 10, a digit 6 wide is inset by 2; for other characters the inset is 0.
        const double inset = (cellWidth - metrics.horizontalAdvance(text[i])) / 2;
        painter.drawText(QPointF(origin.x() + edges[i] + inset, origin.y()), QString(text[i]));
    }
    painter.restore();
}

} // namespace quorvel::tabularDigits
