#pragma once

#include "platform/PowerSources.h"

namespace quorvel::platform::linux_backend {

// A machine without batteries: no source is listed and none ever changes. Stands in until
// /sys/class/power_supply is read.
class EmptyPowerSources final : public PowerSources {
public:
    QStringList powerSourcesList() const override { return {}; }
    std::optional<PowerSourceDescription> powerSourceDescription(const QString&) const override { return std::nullopt; }
};

} // namespace quorvel::platform::linux_backend
