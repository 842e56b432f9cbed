#include "app/LinuxPlatformSetup.h"

#include "platform/AccessibilityDisplayOptions.h"
#include "platform/AccessibilityTrust.h"
#include "platform/ApplicationShell.h"
#include "platform/AudioHardware.h"
#include "platform/CalendarStore.h"
#include "platform/DefaultsStorage.h"
#include "platform/DisplayBrightness.h"
#include "platform/FileBookmarks.h"
#include "platform/GlobalHotKeys.h"
#include "platform/Haptics.h"
#include "platform/KeyEventTap.h"
#include "platform/LocationServices.h"
#include "platform/LoginItemService.h"
#include "platform/NetworkSession.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "platform/PowerAssertions.h"
#include "platform/PowerSources.h"
#include "platform/ProcessLauncher.h"
#include "platform/Screens.h"
#include "platform/SystemLog.h"
#include "platform/SystemSound.h"
#include "platform/Thumbnailer.h"
#include "platform/WindowShaper.h"
#include "platform/Workspace.h"
#include "platform/linux/AbsentDisplayBrightness.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/EmptyAudioHardware.h"
#include "platform/linux/EmptyCalendarStore.h"
#include "platform/linux/ImageThumbnailer.h"
#include "platform/linux/PathFileBookmarks.h"
#include "platform/linux/PortalAccessibilityOptions.h"
#include "platform/linux/QProcessLauncher.h"
#include "platform/linux/QtApplicationShell.h"
#include "platform/linux/QtNetworkSession.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/QtSystemSound.h"
#include "platform/linux/ScreenSaverPowerAssertions.h"
#include "platform/linux/SettingsFileStorage.h"
#include "platform/linux/SilentHaptics.h"
#include "platform/linux/SysfsPowerSources.h"
#include "platform/linux/SyslogBackend.h"
#include "platform/linux/UnavailableKeyEventTap.h"
#include "platform/linux/UnavailableLocationServices.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11GlobalHotKeys.h"
#include "platform/linux/X11WindowShaper.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <memory>

namespace quorvel {

void installLinuxPlatform()
{
    using namespace platform;
    using namespace platform::linux_backend;
    install<SystemLog>(std::make_unique<SyslogBackend>());
    install<DefaultsStorage>(std::make_unique<SettingsFileStorage>());
    install<LoginItemService>(XdgAutostartLoginItem::forCurrentUser());
    install<AccessibilityDisplayOptions>(std::make_unique<PortalAccessibilityOptions>());
    install<ApplicationShell>(std::make_unique<QtApplicationShell>());
    install<Screens>(std::make_unique<QtScreens>());
    install<WindowShaper>(std::make_unique<X11WindowShaper>());
    install<GlobalHotKeys>(X11GlobalHotKeys::onApplicationConnection());
    install<Workspace>(std::make_unique<DesktopWorkspace>());
    install<ProcessLauncher>(std::make_unique<QProcessLauncher>());
    install<NetworkSession>(std::make_unique<QtNetworkSession>());
    install<Pasteboard>(std::make_unique<QtPasteboard>());
    install<Thumbnailer>(std::make_unique<ImageThumbnailer>());
    install<FileBookmarks>(std::make_unique<PathFileBookmarks>());
    install<Haptics>(std::make_unique<SilentHaptics>());
    install<SystemSound>(std::make_unique<QtSystemSound>());
    install<PowerSources>(std::make_unique<SysfsPowerSources>());
    install<PowerAssertions>(std::make_unique<ScreenSaverPowerAssertions>());
    install<AudioHardware>(std::make_unique<EmptyAudioHardware>());
    install<DisplayBrightness>(std::make_unique<AbsentDisplayBrightness>());
    install<KeyEventTap>(std::make_unique<UnavailableKeyEventTap>());
    install<AccessibilityTrust>(std::make_unique<X11AccessibilityTrust>());
    install<CalendarStore>(std::make_unique<EmptyCalendarStore>());
    install<LocationServices>(std::make_unique<UnavailableLocationServices>());
}

} // namespace quorvel
