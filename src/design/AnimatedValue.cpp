/*
 * Moves one number along a curve. animateTo builds the curve and registers with the shared ticker,
 * which calls step until it returns false; jumpTo cancels the motion.
 */
#include "design/AnimatedValue.h"

#include "design/AnimationTicker.h"

namespace quorvel {

AnimatedValue::AnimatedValue(double value)
    : value_(value)
    , target_(value)
{
}

AnimatedValue::~AnimatedValue()
{
    if (curve_)
        AnimationTicker::shared().remove(this);
}

void AnimatedValue::animateTo(double target, const Animation& animation)
{
    AnimationTicker& ticker = AnimationTicker::shared();
    const double now = ticker.now();
    // Brings value and velocity up to the present, so the new curve does not start from the last
    // frame's state.
    if (curve_)
        step(now);
    // A moving value gets a new curve even for the same target, since the animation may differ.
    if (target == target_ && !curve_)
        return;
    target_ = target;
    if (ticker.instantAnimations()) {
        jumpTo(target);
        return;
    }
    curve_.emplace(animation, value_, target, velocity_);
    startedAt_ = now;
    ticker.add(this);
}

void AnimatedValue::jumpTo(double value)
{
    const bool moved = value != value_;
    if (curve_) {
        curve_.reset();
        AnimationTicker::shared().remove(this);
    }
    value_ = value;
    target_ = value;
    velocity_ = 0;
    if (moved && onFrame_)
        onFrame_();
}

bool AnimatedValue::step(double now)
{
    if (!curve_)
        return false;
    const AnimationCurve::Sample sample = curve_->sample(now - startedAt_);
    value_ = sample.value;
    velocity_ = sample.velocity;
    if (sample.finished) {
        curve_.reset();
        velocity_ = 0;
    }
    if (onFrame_)
        onFrame_();
    return curve_.has_value();
}

} // namespace quorvel
