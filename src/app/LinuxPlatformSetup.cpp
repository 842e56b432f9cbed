#include "app/LinuxPlatformSetup.h"

#include "app/AfterFirstFrame.h"

#include "foundation/Log.h"

#include "platform/AccessibilityDisplayOptions.h"
#include "platform/BackendScope.h"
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
#include "platform/SystemTrayPresence.h"
#include "platform/Thumbnailer.h"
#include "platform/WindowShaper.h"
#include "platform/Workspace.h"
#include "platform/linux/BackendModule.h"
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/DisplaySession.h"
#include "platform/linux/ImageThumbnailer.h"
#include "platform/linux/PathFileBookmarks.h"
#include "platform/linux/PortalAccessibilityOptions.h"
#include "platform/linux/PortalGlobalHotKeys.h"
#include "platform/linux/QProcessLauncher.h"
#include "platform/linux/QtApplicationShell.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/QtScreens.h"
#include "platform/linux/QtSystemSound.h"
#include "platform/linux/ScreenSaverPowerAssertions.h"
#include "platform/linux/SessionGlobalHotKeys.h"
#include "platform/linux/SettingsFileStorage.h"
#include "platform/linux/SilentHaptics.h"
#include "platform/linux/SysfsDisplayBrightness.h"
#include "platform/linux/SyslogBackend.h"
#include "platform/linux/UnavailableBackends.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11GlobalHotKeys.h"
#include "platform/linux/X11MediaKeyTap.h"
#include "platform/linux/X11SystemTrayPresence.h"
#include "platform/linux/X11WindowShaper.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <memory>

namespace quorvel {

namespace {
// The panel reads the options as it is built; they keep their defaults until the portal answers.
std::unique_ptr<platform::AccessibilityDisplayOptions> portalAccessibilityOptions(AfterFirstFrame& afterFirstFrame)
{
    using platform::linux_backend::PortalAccessibilityOptions;
    auto options = std::make_unique<PortalAccessibilityOptions>();
    PortalAccessibilityOptions* follower = options.get();
    afterFirstFrame.add([follower] { follower->follow(QDBusConnection::sessionBus()); });
    return options;
}

// A backend of the backends module, or its stand-in when the module is refused: `make` is the
// module's maker, `standIn` answers as the service's absence would.
template <typename Service>
std::unique_ptr<Service> fromModule(std::unique_ptr<Service> (*platform::linux_backend::ModuleBackends::*make)(),
                                    std::unique_ptr<Service> (*standIn)())
{
    const platform::linux_backend::ModuleBackends* module = platform::linux_backend::BackendModule::shared();
    return module ? (module->*make)() : standIn();
}

std::unique_ptr<platform::GlobalHotKeys> sessionHotKeys(const platform::linux_backend::DisplaySession& display)
{
    using namespace platform::linux_backend;
    const SessionGlobalHotKeys::Session session{applicationConnection() != nullptr, display.isWayland()};
    auto portal = SessionGlobalHotKeys::route(session) == SessionGlobalHotKeys::Route::portalThenGrab
        ? std::make_unique<PortalGlobalHotKeys>()
        : nullptr;
    return std::make_unique<SessionGlobalHotKeys>(session, std::move(portal), X11GlobalHotKeys::onApplicationConnection());
}
} // namespace

void installLinuxPlatform(platform::BackendScope& scope, AfterFirstFrame& afterFirstFrame)
{
    using namespace platform;
    using namespace platform::linux_backend;
    // The shortcut and the media keys are lent out differently when a Wayland compositor owns the keyboard.
    const DisplaySession session = DisplaySession::current();
    // Any thread writes to the log, so it exists from the start.
    scope.install<SystemLog>(std::make_unique<SyslogBackend>());
    // An explicit QT_QPA_PLATFORM=wayland is the user's to make, but it must not fail quietly.
    if (session.server == DisplaySession::Server::Wayland)
        log::write(lcNotch, QStringLiteral("running as a native Wayland client (") + session.describe()
                   + QStringLiteral("): the notch is an ordinary window the compositor places; without "
                                    "QT_QPA_PLATFORM=wayland Quorvel runs through XWayland where there is one."));
    // The rest are made when first asked for: what only the services, the tray icon or a window use
    // (the session bus, udev, the calendars' folders, the tray's selection) waits for the panel's first frame.
    // Sound, power, network, location and calendars come from the backends module, loaded with the first of them.
    scope.installOnFirstUse<DefaultsStorage>([] { return std::make_unique<SettingsFileStorage>(); });
    scope.installOnFirstUse<LoginItemService>([] { return XdgAutostartLoginItem::forCurrentUser(); });
    scope.installOnFirstUse<AccessibilityDisplayOptions>([&afterFirstFrame] { return portalAccessibilityOptions(afterFirstFrame); });
    scope.installOnFirstUse<ApplicationShell>([] { return std::make_unique<QtApplicationShell>(); });
    scope.installOnFirstUse<Screens>([] { return std::make_unique<QtScreens>(); });
    scope.installOnFirstUse<WindowShaper>([session] { return std::make_unique<X11WindowShaper>(session); });
    scope.installOnFirstUse<SystemTrayPresence>([] { return std::make_unique<X11SystemTrayPresence>(); });
    scope.installOnFirstUse<GlobalHotKeys>([session] { return sessionHotKeys(session); });
    scope.installOnFirstUse<Workspace>([] { return std::make_unique<DesktopWorkspace>(); });
    scope.installOnFirstUse<ProcessLauncher>([] { return std::make_unique<QProcessLauncher>(); });
    scope.installOnFirstUse<NetworkSession>([] { return fromModule(&ModuleBackends::makeNetworkSession, unavailable::networkSession); });
    scope.installOnFirstUse<Pasteboard>([] { return std::make_unique<QtPasteboard>(); });
    scope.installOnFirstUse<Thumbnailer>([] { return std::make_unique<ImageThumbnailer>(); });
    scope.installOnFirstUse<FileBookmarks>([] { return std::make_unique<PathFileBookmarks>(); });
    scope.installOnFirstUse<Haptics>([] { return std::make_unique<SilentHaptics>(); });
    scope.installOnFirstUse<SystemSound>([] { return std::make_unique<QtSystemSound>(); });
    scope.installOnFirstUse<PowerSources>([] { return fromModule(&ModuleBackends::makePowerSources, unavailable::powerSources); });
    scope.installOnFirstUse<PowerAssertions>([] { return std::make_unique<ScreenSaverPowerAssertions>(); });
    scope.installOnFirstUse<AudioHardware>([] { return fromModule(&ModuleBackends::makeAudioHardware, unavailable::audioHardware); });
    // The media keys are chosen by the backlight and read by the trust: made together, as the view
    // model needs them before the panel shows anyway.
    auto* display = scope.install<DisplayBrightness>(std::make_unique<SysfsDisplayBrightness>());
    // Only the brightness keys write, and they are grabbed after the first frame.
    if (display->hasBacklight())
        afterFirstFrame.add([display] { display->useBus(QDBusConnection::systemBus()); });
    auto* mediaKeys = scope.install<KeyEventTap>(X11MediaKeyTap::onApplicationConnection(display->hasBacklight() ? X11MediaKeyTap::Keys::soundAndBrightness : X11MediaKeyTap::Keys::sound));
    scope.install<AccessibilityTrust>(std::make_unique<X11AccessibilityTrust>(*mediaKeys, session.isWayland()));
    scope.installOnFirstUse<CalendarStore>([] { return fromModule(&ModuleBackends::makeCalendarStore, unavailable::calendarStore); });
    scope.installOnFirstUse<LocationServices>([] { return fromModule(&ModuleBackends::makeLocationServices, unavailable::locationServices); });
}

} // namespace quorvel
