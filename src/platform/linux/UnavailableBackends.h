#pragma once

#include <memory>

namespace quorvel::platform {
class AudioHardware;
class CalendarStore;
class LocationServices;
class NetworkSession;
class PowerSources;
} // namespace quorvel::platform

// What stands in for the backends module's backends when the module is refused (see BackendModule):
// each answers as the service's absence would, so the program runs on as on a machine without it.
namespace quorvel::platform::linux_backend::unavailable {

// No sound server: no devices and no default output; writes find no device.
std::unique_ptr<AudioHardware> audioHardware();
// No batteries, and never a change.
std::unique_ptr<PowerSources> powerSources();
// Every request ends with an error, on the main queue after the call.
std::unique_ptr<NetworkSession> networkSession();
// No positioning service: restricted, and every location request fails.
std::unique_ptr<LocationServices> locationServices();
// No calendars can be read: restricted, no events, access requests refused.
std::unique_ptr<CalendarStore> calendarStore();

} // namespace quorvel::platform::linux_backend::unavailable
