#pragma once

namespace quorvel::platform {

enum class HapticPattern {
    levelChange, // a step of a level (volume, brightness) moved it
    alignment,   // something snapped into place (a drop accepted, an item chosen)
};

enum class HapticTiming {
    now,
    drawCompleted, // with the next frame drawn, so the tap matches what is seen
};

// Tactile feedback through the pointing device.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void perform(HapticPattern pattern, HapticTiming timing) = 0;
};

} // namespace quorvel::platform
