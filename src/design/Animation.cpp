/*
 * Builds animation descriptions as plain values that start without delay; the eased kinds fill the
 * unused damping fraction with 1.
 */
#include "design/Animation.h"

namespace quorvel {

Animation Animation::spring(double response, double dampingFraction)
{
    return Animation{Curve::spring, response, dampingFraction, 0};
}

Animation Animation::easeInOut(double duration)
{
    return Animation{Curve::easeInOut, duration, 1, 0};
}

Animation Animation::easeOut(double duration)
{
    return Animation{Curve::easeOut, duration, 1, 0};
}

Animation Animation::linear(double duration)
{
    return Animation{Curve::linear, duration, 1, 0};
}

Animation Animation::withDelay(double seconds) const
{
    // The receiver stays unchanged, and the new delay replaces an earlier one.
    Animation delayed = *this;
    delayed.delay = seconds;
    return delayed;
}

} // namespace quorvel
