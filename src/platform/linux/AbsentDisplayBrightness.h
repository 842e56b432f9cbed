#pragma once

#include "platform/DisplayBrightness.h"

namespace quorvel::platform::linux_backend {

// No brightness library at all: the brightness readout stays unavailable and brightness keys change
// nothing. Stands in until the backlight is driven through sysfs and logind.
class AbsentDisplayBrightness final : public DisplayBrightness {
public:
    std::optional<BacklightFunctions> openBacklightLibrary() override { return std::nullopt; }
    std::optional<UserBrightnessFunctions> openUserBrightnessLibrary() override { return std::nullopt; }
    DisplayID mainDisplayID() const override { return 1; }
};

} // namespace quorvel::platform::linux_backend
