#pragma once

#include <QtGlobal>

#include <memory>

namespace quorvel::platform {
class AudioHardware;
class CalendarStore;
class LocationServices;
class NetworkSession;
class PowerSources;
} // namespace quorvel::platform

namespace quorvel::platform::linux_backend {

// What the backends module (quorvel-backends.so) offers the program: the makers of the backends over
// libraries that nothing else in the program needs. The module is built with the program and uses
// the program's own foundation and platform code; `size` and `version` let the program refuse a
// module from another build. Every maker runs on the main thread.
struct ModuleBackends {
    quint32 size = sizeof(ModuleBackends);
    const char* version = QUORVEL_VERSION;
    // The sound server's backend, connecting as it is made.
    std::unique_ptr<AudioHardware> (*makeAudioHardware)() = nullptr;
    std::unique_ptr<PowerSources> (*makePowerSources)() = nullptr;
    std::unique_ptr<NetworkSession> (*makeNetworkSession)() = nullptr;
    std::unique_ptr<LocationServices> (*makeLocationServices)() = nullptr;
    // The current user's local calendars.
    std::unique_ptr<CalendarStore> (*makeCalendarStore)() = nullptr;
};

// The module's one exported C symbol, `quorvel_module_backends`: returns the module's table.
inline constexpr char moduleBackendsEntry[] = "quorvel_module_backends";
using ModuleBackendsEntry = const ModuleBackends* (*)();

} // namespace quorvel::platform::linux_backend
