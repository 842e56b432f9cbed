#pragma once

#include "platform/LocationManager.h"

#include <memory>

namespace quorvel::platform {

// Makes location managers; each service that needs locations or their authorisation keeps its own.
class LocationServices {
public:
    virtual ~LocationServices() = default;
    virtual std::unique_ptr<LocationManager> makeManager() = 0;
};

} // namespace quorvel::platform
