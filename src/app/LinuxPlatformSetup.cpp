#include "app/LinuxPlatformSetup.h"

#include "platform/DefaultsStorage.h"
#include "platform/Platform.h"
#include "platform/SystemLog.h"
#include "platform/linux/SettingsFileStorage.h"
#include "platform/linux/SyslogBackend.h"

#include <memory>

namespace quorvel {

void installLinuxPlatform()
{
    using namespace platform;
    using namespace platform::linux_backend;
    install<SystemLog>(std::make_unique<SyslogBackend>());
    install<DefaultsStorage>(std::make_unique<SettingsFileStorage>());
}

} // namespace quorvel
