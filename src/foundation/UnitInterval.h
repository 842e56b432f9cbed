#pragma once

namespace quorvel {

// Raises anything below 0 (a value that is not a number too) to 0, then lowers anything above 1 to 1.
inline float clampToUnit(float value)
{
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

} // namespace quorvel
