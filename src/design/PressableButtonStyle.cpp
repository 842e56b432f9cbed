/*
 * Animates a press as a scale or, under Reduce Motion, as a dimming. Both values are retargeted on
 * each change, so one left over from the other mode also returns to 1.
 */
#include "design/PressableButtonStyle.h"

#include "design/Motion.h"

namespace quorvel {

namespace {
constexpr double kResponse = 0.15;
constexpr double kDamping = 0.85;
constexpr double kReducedPressedOpacity = 0.7;
} // namespace

PressableButtonStyle::PressableButtonStyle(double pressedScale)
    : pressedScale_(pressedScale)
    , scale_(1)
    , opacity_(1)
{
}

void PressableButtonStyle::setOnFrame(std::function<void()> onFrame)
{
    scale_.setOnFrame(onFrame);
    opacity_.setOnFrame(std::move(onFrame));
}

Animation PressableButtonStyle::animation(bool reduceMotion)
{
    return reduceMotion ? Motion::reduced() : Animation::spring(kResponse, kDamping);
}

void PressableButtonStyle::setPressed(bool pressed, bool reduceMotion)
{
    pressed_ = pressed;
    const Animation change = animation(reduceMotion);
    // Pressed with a `pressedScale_` of 0.9, the targets are scale 0.9 and opacity 1; under Reduce
    // Motion they are 1 and 0.7. Released, both are 1.
    scale_.animateTo(pressed && !reduceMotion ? pressedScale_ : 1, change);
    opacity_.animateTo(pressed && reduceMotion ? kReducedPressedOpacity : 1, change);
}

QTransform PressableButtonStyle::transform(const QRectF& bounds) const
{
    const QPointF c = bounds.center();
    // Scales about the centre, so the button shrinks evenly on all sides.
    return QTransform::fromTranslate(c.x(), c.y()).scale(scale(), scale()).translate(-c.x(), -c.y());
}

} // namespace quorvel
