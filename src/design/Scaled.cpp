/*
 * Divides base durations by the current speed preference: at speed 2, 0.5 s becomes 0.25 s.
 */
#include "design/Scaled.h"

#include "preferences/AppSettings.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr double kSlowestDivisor = 0.25;
constexpr double kFastestDivisor = 3.0;

double speedDivisor(double speed)
{
    // std::clamp would hand NaN back unchanged, since comparisons with it are false.
    if (std::isnan(speed))
        return kFastestDivisor;
    return std::clamp(speed, kSlowestDivisor, kFastestDivisor);
}
} // namespace

double scaled(double seconds)
{
    return seconds / speedDivisor(AppSettings::shared().animationSpeed());
}

} // namespace quorvel
