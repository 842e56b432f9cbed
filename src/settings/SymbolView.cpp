/*
 * Draws one symbol, scaled and faded by a single animated presence value. The setters repaint only
 * on a real change, while each presence frame repaints and may hide the widget at the end of a
 * fade-out.
 */
#include "settings/SymbolView.h"

#include "design/SymbolPainter.h"
#include "settings/SettingsStyle.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

SymbolView::SymbolView(const QString& symbol, double pixelSize, int columnWidth, QWidget* parent)
    : QWidget(parent)
    , symbol_(symbol)
    , pixelSize_(pixelSize)
    , columnWidth_(columnWidth)
{
    presence_.setOnFrame([this] {
        update();
        // A springing value can touch zero before it settles, and the symbol may be asked back
        // midway, so hiding waits for all three conditions.
        if (!present_ && presence_.value() <= 0 && !presence_.isAnimating())
            hide();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (symbol_ == symbol)
        return;
    symbol_ = symbol;
    update();
}

void SymbolView::setTint(std::optional<QColor> tint)
{
    if (tint_ == tint)
        return;
    tint_ = tint;
    update();
}

void SymbolView::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    update();
}

void SymbolView::setPresent(bool present, const std::optional<Animation>& animation)
{
    present_ = present;
    // A hidden widget is not painted, so it must be visible before animating in; on the way out
    // the frame callback hides it.
    if (present)
        show();
    if (animation) {
        presence_.animateTo(present ? 1 : 0, *animation);
    } else {
        presence_.jumpTo(present ? 1 : 0);
        setVisible(present);
    }
}

QSize SymbolView::sizeHint() const
{
    // For example, size 13 gives 16.25, rounded up to 17; a column width of 20 then makes it 20 ×
    // 17.
    const int box = static_cast<int>(std::ceil(pixelSize_ * 1.25));
    return {std::max(columnWidth_, box), box};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    // Overshoot may enlarge the symbol up to 1.5 times, while opacity stops at 1.
    const double presence = std::clamp(presence_.value(), 0.0, 1.5);
    if (presence <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::min(presence, 1.0) * (dimmed_ ? 0.5 : 1.0));
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(presence, presence);
    painter.translate(-centre);
    QRectF box(0, 0, pixelSize_ * 1.15, pixelSize_ * 1.15);
    box.moveCenter(centre);
    drawSymbol(painter, box, symbol_, tint_.value_or(settingsStyle::secondary(palette())));
}

} // namespace quorvel
