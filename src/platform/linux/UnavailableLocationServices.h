#pragma once

#include "platform/LocationServices.h"

namespace quorvel::platform::linux_backend {

// No location service: the program's authorisation is restricted (it cannot be granted and no prompt
// comes), and a location request fails. Restricted rather than denied, since no one refused anything.
// Stands in until GeoClue is asked.
class UnavailableLocationServices final : public LocationServices {
public:
    std::unique_ptr<LocationManager> makeManager() override;
};

} // namespace quorvel::platform::linux_backend
