#pragma once

#include "platform/Haptics.h"

namespace quorvel::platform::linux_backend {

// Desktop pointing devices have no haptic actuator to drive.
class SilentHaptics final : public Haptics {
public:
    void perform(HapticPattern, HapticTiming) override {}
};

} // namespace quorvel::platform::linux_backend
