#pragma once

#include "design/Animation.h"

namespace quorvel::Motion {

// Fixed animations; none of them follows the animation-speed preference.
Animation reduced();       // stands in for the springs that honour Reduce Motion
Animation ambientPulse();  // the ambient glow's breathing
Animation equalizerBar();  // one bar of the playing-media equaliser
Animation chargeShimmer(); // the charging battery's sheen

// The start delay of the expanded panel's part number `index`: none under Reduce Motion, otherwise
// a speed-scaled base plus a speed-scaled step per index.
double entranceDelay(int index, bool reduceMotion);

} // namespace quorvel::Motion
