#pragma once

#include "design/AnimationTicker.h"
#include "support/VirtualScheduler.h"

namespace quorvel::test {

// Steps the virtual clock in frames, so animations run as they would on screen; `each` sees every frame.
template <typename Each>
void runFrames(VirtualScheduler& clock, double seconds, Each each)
{
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) {
        clock.advance(1.0 / 60);
        each();
    }
}

inline void runFrames(VirtualScheduler& clock, double seconds)
{
    runFrames(clock, seconds, [] {});
}

// Animations run on the frame clock for the life of this guard, instead of jumping to their ends
// as the panes' tests otherwise have them.
struct LiveAnimations {
    LiveAnimations() { AnimationTicker::shared().setInstantAnimations(false); }
    ~LiveAnimations() { AnimationTicker::shared().setInstantAnimations(true); }
};

} // namespace quorvel::test
