/*
 * Supplies the fonts, colours and focus ring for settings widgets; text and accent colours are
 * read from the caller's palette on each call, while green and orange stay fixed.
 */
#include "settings/SettingsStyle.h"

#include "design/ContinuousCorners.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::settingsStyle {

QFont font(double pixelSize, QFont::Weight weight)
{
    QFont result;
    // The fraction is dropped, not rounded: 12.9 gives 12.
    result.setPixelSize(static_cast<int>(pixelSize));
    result.setWeight(weight);
    return result;
}

QColor primary(const QPalette& palette)
{
    return palette.color(QPalette::WindowText);
}

QColor secondary(const QPalette& palette)
{
    return withOpacity(primary(palette), 0.55);
}

QColor accent(const QPalette& palette)
{
    return palette.color(QPalette::Highlight);
}

QColor green()
{
    return QColor(0x34, 0xC7, 0x59);
}

QColor orange()
{
    return QColor(0xFF, 0x95, 0x00);
}

void drawFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(withOpacity(accent(palette), 0.8), 2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The 2-wide pen reaches 1 either side of its path, so insetting by 1 keeps the stroke inside
    // `rect`.
    painter.drawPath(continuousCorners::roundedRect(rect.adjusted(1, 1, -1, -1), radius));
    painter.restore();
}

} // namespace quorvel::settingsStyle
