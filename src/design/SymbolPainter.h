#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

namespace quorvel {

// Symbols are drawn from the outlines of the Material Icons font, by codepoint, so text shaping and
// ligatures never take part. The outlines are read once per glyph and reused; main thread only.

// Draws the glyph of `name` (see SymbolCatalog) in `color`, centred in `box`, its em square as large
// as the shorter side of the box. A name without a glyph, or a missing icon font, draws a small
// rounded square outline instead, never the name's text.
void drawSymbol(QPainter& painter, const QRectF& box, const QString& name, const QColor& color);

// The symbol as a square icon of `size` logical pixels (with a double-density copy), for the tray.
QIcon symbolIcon(const QString& name, const QColor& color, int size);

// Whether the icon font could be loaded; without it every symbol draws as the fallback outline.
bool symbolFontAvailable();

} // namespace quorvel
