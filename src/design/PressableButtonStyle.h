#pragma once

#include "design/AnimatedValue.h"
#include "design/Animation.h"

#include <QRectF>
#include <QTransform>

#include <functional>

namespace quorvel {

// The press effect every button of the program shares: the label shrinks to `pressedScale` about
// its centre while pressed; under Reduce Motion it dims to 70 % instead of shrinking. The spring is
// quick and does not follow the animation-speed preference.
class PressableButtonStyle {
public:
    static constexpr double defaultPressedScale = 0.86;

    explicit PressableButtonStyle(double pressedScale = defaultPressedScale);

    void setOnFrame(std::function<void()> onFrame);

    void setPressed(bool pressed, bool reduceMotion);
    bool pressed() const { return pressed_; }

    double scale() const { return scale_.value(); }
    double opacity() const { return opacity_.value(); }
    QTransform transform(const QRectF& bounds) const;

    static Animation animation(bool reduceMotion);

private:
    double pressedScale_;
    bool pressed_ = false;
    AnimatedValue scale_;
    AnimatedValue opacity_;
};

} // namespace quorvel
