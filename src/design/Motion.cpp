/*
 * Keeps the fixed animations as constants and builds the entrance delay from a base and a
 * per-index step, each scaled: index 2 waits scaled(0.06) plus twice scaled(0.03).
 */
#include "design/Motion.h"

#include "design/Scaled.h"

namespace quorvel::Motion {

namespace {
constexpr double kEntranceBase = 0.06;
constexpr double kEntranceStep = 0.03;
} // namespace

Animation reduced() { return Animation::easeInOut(0.2); }
Animation ambientPulse() { return Animation::easeInOut(0.9); }
Animation equalizerBar() { return Animation::easeInOut(0.5); }
Animation chargeShimmer() { return Animation::linear(1.2); }

double entranceDelay(int index, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    return scaled(kEntranceBase) + scaled(kEntranceStep) * index;
}

} // namespace quorvel::Motion
