/*
 * Paints a single symbol in a square widget slightly larger than the symbol itself.
 */
#include "modules/ModuleSymbol.h"

#include "design/SymbolPainter.h"

#include <QPainter>

namespace quorvel {

ModuleSymbol::ModuleSymbol(const QString& symbol, double size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , size_(size)
    , color_(color)
{
    setFixedSize(sizeHint());
}

QSize ModuleSymbol::sizeHint() const
{
    // Leaves a margin around the symbol and rounds up to whole pixels: a size of 11 gives 13.2, so
    // a side of 14.
    const int side = qCeil(size_ * 1.2);
    return {side, side};
}

void ModuleSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(width() / 2.0 - size_ / 2, height() / 2.0 - size_ / 2, size_, size_);
    drawSymbol(painter, box, symbol_, color_);
}

} // namespace quorvel
