/*
 * Combines a symbol, a tooltip and a callback in a button of fixed size.
 */
#include "modules/ModuleIconButton.h"

#include "design/SymbolPainter.h"

namespace quorvel {

namespace {
constexpr double kLiftScale = 1.12;
constexpr double kRestOpacity = 0.5;
constexpr int kSide = 16;
} // namespace

ModuleIconButton::ModuleIconButton(const QString& symbol, const QString& helpText, std::function<void()> action,
                                   QWidget* parent)
    : PressableButton(parent)
    , symbol_(symbol)
{
    setHoverLift(kLiftScale, kRestOpacity);
    setToolTip(helpText);
    setFixedSize(kSide, kSide);
    // The connection owns the moved callback for as long as the button lives; an empty one makes a
    // click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QSize ModuleIconButton::sizeHint() const
{
    return {kSide, kSide};
}

void ModuleIconButton::paintLabel(QPainter& painter, const QRectF& bounds)
{
    // Centres the symbol: in bounds of 16, its 11 leave 2.5 on each side.
    const QRectF box(bounds.center().x() - symbolSize / 2, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize);
    drawSymbol(painter, box, symbol_, Qt::white);
}

} // namespace quorvel
