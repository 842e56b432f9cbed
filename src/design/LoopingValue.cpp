/*
 * Repeats an animation between two ends by starting the next leg from the frame callback that
 * finds the last one finished.
 */
#include "design/LoopingValue.h"

#include "design/AnimationTicker.h"

namespace quorvel {

LoopingValue::LoopingValue(double from, double to, Animation animation, bool reverses)
    : from_(from)
    , to_(to)
    , animation_(animation)
    , reverses_(reverses)
    , value_(from)
{
    value_.setOnFrame([this] {
        if (onFrame_)
            onFrame_();
        if (running_ && !value_.isAnimating())
            leg();
    });
}

void LoopingValue::start()
{
    if (running_)
        return;
    running_ = true;
    leg();
}

void LoopingValue::stop()
{
    // Cleared before the jump, so its frame cannot start another leg.
    running_ = false;
    value_.jumpTo(from_);
}

void LoopingValue::leg()
{
    // Instant legs would follow one another without end, so the loop stops and rests at the far
    // end.
    if (AnimationTicker::shared().instantAnimations()) {
        running_ = false;
        value_.jumpTo(to_);
        return;
    }
    if (reverses_) {
        // The last target gives the direction: from 0 to 1, the targets run 1, 0, 1.
        value_.animateTo(value_.target() == to_ ? from_ : to_, animation_);
        return;
    }
    if (value_.value() == to_) {
        // Back to the start without this jump counting as the end of a leg.
        running_ = false;
        value_.jumpTo(from_);
        running_ = true;
    }
    value_.animateTo(to_, animation_);
}

} // namespace quorvel
