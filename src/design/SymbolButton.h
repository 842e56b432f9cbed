#pragma once

#include "design/AnimatedSymbol.h"
#include "design/PressableButton.h"

#include <QColor>

namespace quorvel {

// A button whose label is one symbol glyph at a font size, in one colour, with the shared press
// effect. Changing the symbol plays the replace effect. Icon buttons add the hover lift.
class SymbolButton : public PressableButton {
    Q_OBJECT
public:
    SymbolButton(const QString& symbol, double fontSize, QWidget* parent = nullptr);

    // Swaps the glyph with the replace effect.
    void setSymbol(const QString& symbol);
    const QString& symbol() const { return glyph_.name(); }
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintLabel(QPainter& painter, const QRectF& bounds) override;

private:
    AnimatedSymbol glyph_;
    double fontSize_;
    QColor color_ = Qt::white;
};

} // namespace quorvel
