#pragma once

namespace quorvel {

// A base duration or spring response divided by the animation-speed preference, read at each call.
// The divisor is the speed limited to 0.25 ... 3; a speed that is not a number divides by 3.
double scaled(double seconds);

} // namespace quorvel
