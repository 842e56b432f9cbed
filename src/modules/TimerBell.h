#pragma once

#include "design/AnimatedSymbol.h"

#include <QColor>
#include <QWidget>

namespace quorvel {

// The finished face's orange bell, which bounces a few times as soon as it comes on screen.
class TimerBell : public QWidget {
    Q_OBJECT
public:
    static constexpr int bounces = 3;

    TimerBell(double size, QWidget* parent = nullptr);

    double symbolSize() const { return size_; }
    const AnimatedSymbol& glyph() const { return glyph_; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
    AnimatedSymbol glyph_;
    bool rung_ = false;
};

} // namespace quorvel
