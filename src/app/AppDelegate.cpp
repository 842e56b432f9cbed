#include "app/AppDelegate.h"

#include "app/AuxiliaryWindow.h"
#include "app/TerminationSignal.h"
#include "app/TrayIcon.h"
#include "design/FrostedWindowBackground.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/LogCategories.h"
#include "foundation/MainQueue.h"
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/surface/PanelContent.h"
#include "notch/PassthroughHostingView.h"
#include "onboarding/WhatsNew.h"
#include "platform/ApplicationShell.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "settings/SettingsView.h"

namespace quorvel {

namespace {
constexpr double kScreenChangeDebounce = 0.2;
constexpr double kLaunchWindowDelay = 0.5;

platform::ApplicationShell& shell()
{
    return platform::get<platform::ApplicationShell>();
}
} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    for (AuxiliaryWindow* window : {settingsWindow_.data(), welcomeWindow_.data(), whatsNewWindow_.data()})
        delete window;
}

void AppDelegate::showMenuBarItem()
{
    if (trayIcon_)
        return;
    trayIcon_ = std::make_unique<TrayIcon>();
    connect(trayIcon_.get(), &TrayIcon::activated, this, &AppDelegate::menuBarItemActivated);
    trayIcon_->show();
}

// Until the tray has a panel of its own, its icon opens the settings.
void AppDelegate::menuBarItemActivated()
{
    showSettings();
}

void AppDelegate::applicationDidFinishLaunching()
{
    shell().setActivationPolicy(platform::ActivationPolicy::accessory);

    sigtermSource_ = std::make_unique<TerminationSignal>();
    connect(sigtermSource_.get(), &TerminationSignal::received, this, [] { shell().requestTermination(); });

    viewModel_ = std::make_unique<NotchViewModel>();
    QPointer<AppDelegate> self(this);
    viewModel_->onOpenSettings = [self] {
        if (self)
            self->showSettings();
    };

    notchController_ = std::make_unique<NotchWindowController>(*viewModel_);
    notchController_->setContentFactory(buildPanelContent);
    if (!notchController_->panel())
        notchController_->buildPanel();
    notchController_->panel()->orderFront();

    observeScreens();
    UpdateChecker::shared().checkIfDue();
    presentOnLaunch();
    qCDebug(lcApp) << "launch finished";
}

void AppDelegate::observeScreens()
{
    // Screens report a burst of changes when a display is plugged in; measure once it settles.
    connect(&platform::get<platform::Screens>(), &platform::Screens::screensChanged, this, [this] {
        screenChangeDebounce_ = DelayedTask::after(kScreenChangeDebounce, this, [this] {
            if (notchController_)
                notchController_->repositionOnActiveScreen();
        });
    });
}

void AppDelegate::presentOnLaunch()
{
    AppSettings& settings = AppSettings::shared();
    if (!settings.hasSeenWelcome()) {
        mainQueue::after(kLaunchWindowDelay, this, [this] { showWelcome(); });
    } else if (WhatsNew::shouldPresent(settings.lastSeenVersion(), settings.hasSeenWelcome())) {
        mainQueue::after(kLaunchWindowDelay, this, [this] { showWhatsNew(); });
    } else {
        settings.setLastSeenVersion(applicationVersion());
    }
}

void AppDelegate::applicationWillTerminate()
{
    if (tornDown_ || !viewModel_)
        return;
    tornDown_ = true;
    viewModel_->tearDown();
    qCInfo(lcApp) << "services torn down";
}

AuxiliaryWindow* AppDelegate::makeWindow(const QString& title, bool minimizable, QWidget* content)
{
    // The onboarding windows' contents come with the onboarding views.
    auto* window = new AuxiliaryWindow(title, minimizable, content ? content : new QWidget);
    connect(window, &AuxiliaryWindow::willClose, this, [this, window] { windowWillClose(window); });
    return window;
}

void AppDelegate::open(AuxiliaryWindow* window)
{
    shell().setActivationPolicy(platform::ActivationPolicy::regular);
    shell().activate();
    window->present();
}

void AppDelegate::showSettings()
{
    if (!settingsWindow_) {
        QPointer<AppDelegate> self(this);
        auto* view = new SettingsView(
            SettingsView::Services::shared(),
            [self] {
                if (self && self->notchController_)
                    self->notchController_->repositionOnActiveScreen();
            },
            [self] {
                if (self)
                    self->showWelcome();
            });
        settingsWindow_ = makeWindow(QStringLiteral("Quorvel Settings"), true, new FrostedWindowBackground(view));
    }
    open(settingsWindow_);
}

void AppDelegate::showWelcome()
{
    if (!welcomeWindow_)
        welcomeWindow_ = makeWindow(QStringLiteral("Welcome to Quorvel"), false);
    open(welcomeWindow_);
}

void AppDelegate::showWhatsNew()
{
    if (!WhatsNew::current())
        return;
    if (!whatsNewWindow_)
        whatsNewWindow_ = makeWindow(QStringLiteral("What's New"), false);
    open(whatsNewWindow_);
}

void AppDelegate::finishWelcome()
{
    AppSettings& settings = AppSettings::shared();
    settings.setHasSeenWelcome(true);
    settings.setLastSeenVersion(applicationVersion());
    if (welcomeWindow_)
        welcomeWindow_->close();
}

void AppDelegate::finishWhatsNew()
{
    AppSettings::shared().setLastSeenVersion(applicationVersion());
    if (whatsNewWindow_)
        whatsNewWindow_->close();
}

void AppDelegate::windowWillClose(AuxiliaryWindow* window)
{
    AppSettings& settings = AppSettings::shared();
    if (window == welcomeWindow_) {
        settings.setHasSeenWelcome(true);
        settings.setLastSeenVersion(applicationVersion());
    } else if (window == whatsNewWindow_) {
        settings.setLastSeenVersion(applicationVersion());
    }
    mainQueue::async(this, [this] { restoreAccessoryPolicyIfNoWindowIsVisible(); });
}

void AppDelegate::restoreAccessoryPolicyIfNoWindowIsVisible()
{
    for (AuxiliaryWindow* window : {settingsWindow_.data(), welcomeWindow_.data(), whatsNewWindow_.data()})
        if (window && window->isVisible())
            return;
    shell().setActivationPolicy(platform::ActivationPolicy::accessory);
}

} // namespace quorvel
