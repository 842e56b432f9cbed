#pragma once

#include "design/ColorMix.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class QPainter;
class QRectF;

namespace quorvel::settingsStyle {

// The grid every settings page shares, in logical pixels.
inline constexpr int rowInsetX = 12;
inline constexpr int rowInsetY = 9;
inline constexpr int iconColumn = 18;
inline constexpr int gap = 10;
inline constexpr int controlInset = rowInsetX + iconColumn + gap; // controls under a row start at its title
inline constexpr double cardRadius = 12;
inline constexpr int pageSpacing = 16;
inline constexpr double titleSize = 13;
inline constexpr double detailSize = 11;

QFont font(double pixelSize, QFont::Weight weight = QFont::Normal);

QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
// The accent the window carries (its highlight colour).
QColor accent(const QPalette& palette);
QColor green();
QColor orange();
using quorvel::withOpacity;

// The ring drawn around a control that has the keyboard focus.
void drawFocusRing(QPainter& painter, const QRectF& rect, double radius, const QPalette& palette);

} // namespace quorvel::settingsStyle
