/*
 * Builds one constant table of maker functions during static initialization and hands out its
 * address through a function with C linkage. Each maker returns a new backend that the caller
 * owns. The table itself stays the module's, so the returned pointer and the makers behind it hold
 * only while the module is loaded.
 */
#include "platform/linux/ModuleBackends.h"

#include "platform/linux/ICalendarStore.h"
#include "platform/linux/PositioningLocationServices.h"
#include "platform/linux/PulseAudioHardware.h"
#include "platform/linux/QtNetworkSession.h"
#include "platform/linux/SysfsPowerSources.h"

using namespace quorvel::platform;
using namespace quorvel::platform::linux_backend;

namespace {

const ModuleBackends backends = [] {
    // The size and version fields keep their default initializers, so they describe the build of
    // this module.
    ModuleBackends table;
    table.makeAudioHardware = []() -> std::unique_ptr<AudioHardware> {
        auto hardware = std::make_unique<PulseAudioHardware>();
        hardware->start();
        return hardware;
    };
    table.makePowerSources = []() -> std::unique_ptr<PowerSources> { return std::make_unique<SysfsPowerSources>(); };
    table.makeNetworkSession = []() -> std::unique_ptr<NetworkSession> { return std::make_unique<QtNetworkSession>(); };
    table.makeLocationServices = []() -> std::unique_ptr<LocationServices> {
        return std::make_unique<PositioningLocationServices>();
    };
    table.makeCalendarStore = []() -> std::unique_ptr<CalendarStore> {
        return std::make_unique<ICalendarStore>(CalendarFolders::forCurrentUser());
    };
    return table;
}();

} // namespace

extern "C" Q_DECL_EXPORT const ModuleBackends* quorvel_module_backends()
{
    return &backends;
}
