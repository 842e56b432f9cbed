#include "design/SymbolButton.h"

#include <cmath>

namespace quorvel {

namespace {
// A glyph's em square is a little larger than the font size it stands beside.
constexpr double kGlyphPerFontSize = 1.25;
// Room around the glyph, so the small target is easy to hit with the pointer.
constexpr double kHitMargin = 3;
} // namespace

SymbolButton::SymbolButton(const QString& symbol, double fontSize, QWidget* parent)
    : PressableButton(parent)
    , glyph_(symbol)
    , fontSize_(fontSize)
{
    glyph_.setOnFrame([this] { update(); });
}

void SymbolButton::setSymbol(const QString& symbol)
{
    glyph_.replaceWith(symbol);
}

void SymbolButton::setColor(const QColor& color)
{
    color_ = color;
    update();
}

QSize SymbolButton::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(fontSize_ * kGlyphPerFontSize + 2 * kHitMargin));
    return QSize(side, side);
}

void SymbolButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double side = fontSize_ * kGlyphPerFontSize;
    const QRectF box(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    glyph_.paint(painter, box, color_);
}

} // namespace quorvel
