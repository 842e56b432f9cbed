/*
 * Drives a button's opacity and scale together from its hover state, using one animation for both.
 */
#include "design/HoverLift.h"

#include "design/Motion.h"
#include "design/Scaled.h"

namespace quorvel {

namespace {
constexpr double kResponse = 0.2;
constexpr double kDamping = 0.85;
} // namespace

HoverLift::HoverLift(double scale, double restOpacity)
    : liftScale_(scale)
    , restOpacity_(restOpacity)
    , opacity_(restOpacity)
    , scale_(1)
{
}

void HoverLift::setOnFrame(std::function<void()> onFrame)
{
    // The first value gets a copy because the second call moves the function away.
    opacity_.setOnFrame(onFrame);
    scale_.setOnFrame(std::move(onFrame));
}

Animation HoverLift::animation(bool reduceMotion)
{
    return reduceMotion ? Motion::reduced() : Animation::spring(scaled(kResponse), kDamping);
}

void HoverLift::setHovering(bool hovering, bool reduceMotion)
{
    hovering_ = hovering;
    const Animation change = animation(reduceMotion);
    opacity_.animateTo(hovering ? 1 : restOpacity_, change);
    // Under Reduce Motion the scale's target stays 1, and only the opacity responds.
    scale_.animateTo(hovering && !reduceMotion ? liftScale_ : 1, change);
}

QTransform HoverLift::transform(const QRectF& bounds) const
{
    const QPointF c = bounds.center();
    // Points are mapped by the last call first: around centre (10, 10) at scale 1.1, (20, 10)
    // becomes (21, 10).
    return QTransform::fromTranslate(c.x(), c.y()).scale(scale(), scale()).translate(-c.x(), -c.y());
}

} // namespace quorvel
