#include "app/AppDelegate.h"

#include "app/AuxiliaryWindow.h"
#include "app/TerminationSignal.h"
#include "app/TrayIcon.h"
#include "design/FrostedWindowBackground.h"
#include "design/Typography.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/LogCategories.h"
#include "foundation/MainQueue.h"
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/surface/ExpandedContentHost.h"
#include "notch/surface/NotchRootView.h"
#include "notch/surface/PanelContent.h"
#include "notch/PassthroughHostingView.h"
#include "onboarding/ApplicationIcon.h"
#include "onboarding/WhatsNew.h"
#include "onboarding/WelcomeView.h"
#include "onboarding/WhatsNewView.h"
#include "platform/ApplicationShell.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "services/UpdateChecker.h"
#include "settings/SettingsMenuView.h"
#include "settings/SettingsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QEvent>

namespace quorvel {

namespace {
constexpr double kScreenChangeDebounce = 0.2;
constexpr double kLaunchWindowDelay = 0.5;

platform::ApplicationShell& shell()
{
    return platform::get<platform::ApplicationShell>();
}
} // namespace

AppDelegate::AppDelegate()
{
    // Needs the application object to exist already; without it no filter is installed and
    // eventFilter never sees the Quit event.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        ending_ = true;
    // The window paints while it handles its expose event; what waits for the first frame is queued
    // behind it.
    if (event->type() == QEvent::Expose && watched == firstFrameWindow_ && firstFrameWindow_->isExposed()) {
        firstFrameWindow_->removeEventFilter(this);
        firstFrameWindow_ = nullptr;
        mainQueue::async(this, [this] {
            qCDebug(lcApp) << "first frame drawn";
            completeLaunch();
        });
    }
    return QObject::eventFilter(watched, event);
}

AppDelegate::~AppDelegate()
{
    // These windows have no parent, so nothing else deletes them. A pointer that is already null
    // is harmless to delete.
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

// Any click on the tray icon opens its panel; the panel is built for each opening and gone once closed.
void AppDelegate::menuBarItemActivated()
{
    // A click while the panel is still open closes it instead of building a second one.
    if (menuPanel_) {
        menuPanel_->close();
        return;
    }
    // The callbacks are stored in the view, so they hold a guarded pointer that turns null if the
    // delegate goes first.
    QPointer<AppDelegate> self(this);
    auto* view = new SettingsMenuView(
        AppSettings::shared(), UpdateChecker::shared(),
        [self] {
            if (self && self->notchController_)
                self->notchController_->repositionOnActiveScreen();
        },
        [self] {
            if (self)
                self->showSettings();
        },
        [] { shell().requestTermination(); });
    auto* panel = new FrostedWindowBackground(view);
    panel->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Deletion on close also clears menuPanel_, a QPointer, which is how the next click knows to
    // build a new panel.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowTitle(QStringLiteral("Quorvel Menu"));
    panel->adjustSize();
    const QPoint pointer = QCursor::pos();
    const QRect icon = trayIcon_ ? trayIcon_->geometry() : QRect();
    // An icon at (1800, 0) of 22 by 22 gives the centre (1810, 10), and the screen there is used.
    // A tray that does not tell the position yields an invalid rectangle, and the pointer decides
    // instead.
    const QScreen* screen = QGuiApplication::screenAt(icon.isValid() ? icon.center() : pointer);
    // The chosen point may lie on no screen, for instance in a gap between displays of different
    // sizes.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        panel->move(SettingsMenuView::placement(icon, pointer, panel->sizeHint(), screen->availableGeometry()));
    menuPanel_ = panel;
    panel->show();
}

void AppDelegate::applicationDidFinishLaunching()
{
    shell().setActivationPolicy(platform::ActivationPolicy::accessory);

    sigtermSource_ = std::make_unique<TerminationSignal>();
    connect(sigtermSource_.get(), &TerminationSignal::received, this, [] { shell().requestTermination(); });

    // With onRequest the model is built without its services running; completeLaunch starts them
    // through startServices.
    viewModel_ = std::make_unique<NotchViewModel>(NotchViewModel::ServiceStart::onRequest);
    QPointer<AppDelegate> self(this);
    viewModel_->onOpenSettings = [self] {
        if (self)
            self->showSettings();
    };

    notchController_ = std::make_unique<NotchWindowController>(*viewModel_);
    notchController_->setContentFactory(buildPanelContent);
    // From here on a panel has to exist, because the next steps use it without a check.
    if (!notchController_->panel())
        notchController_->buildPanel();
    notchController_->panel()->orderFront();
    completeLaunchAfterFirstFrame();

    observeScreens();
    presentOnLaunch();
    qCDebug(lcApp) << "launch finished";
}

// Two routes lead to completeLaunch, and the first to arrive wins. If there is no native window to
// watch, or its expose event never comes, the timer alone finishes the launch after 0.5 seconds.
void AppDelegate::completeLaunchAfterFirstFrame()
{
    if (QWindow* window = notchController_->panel()->windowHandle()) {
        firstFrameWindow_ = window;
        window->installEventFilter(this);
    }
    launchCompletionBound_ = DelayedTask::after(servicesStartBound, this, [this] { completeLaunch(); });
}

// Nothing a service does before it starts is lost: each reads the current state when it starts (the
// clipboard's change count is taken when the model is built), and keys are only ours once grabbed.
void AppDelegate::completeLaunch()
{
    if (launchComplete_ || tornDown_)
        return;
    launchComplete_ = true;
    launchCompletionBound_.cancel();
    if (firstFrameWindow_) {
        firstFrameWindow_->removeEventFilter(this);
        firstFrameWindow_ = nullptr;
    }
    Q_EMIT launchCompleted();
    completeLook();
    viewModel_->startServices();
    showMenuBarItem();
    UpdateChecker::shared().checkIfDue();
    qCDebug(lcApp) << "services started";
    mainQueue::after(panelWarmUpDelay, this, [this] { warmUpPanelContent(); });
}

// The first opening's content is the first to draw with the panel's fonts, and making their engines
// (fontconfig's matching, the faces) and glyphs cost it twice what a later opening costs. Building
// that content once and drawing it where no one sees it, after the launch, makes them then. An
// opening already under way has made them itself.
void AppDelegate::warmUpPanelContent()
{
    const NotchRootView* root = notchController_ ? notchController_->rootView() : nullptr;
    if (!root || root->expandedContent())
        return;
    const QSize size = root->contentHost()->size();
    const std::unique_ptr<QWidget> content = buildPanelContent(AppSettings::shared().panelLayout(), viewModel_->panelModels(), nullptr);
    if (!content || size.isEmpty())
        return;
    content->setGeometry(QRect(QPoint(0, 0), size));
    const qreal ratio = root->devicePixelRatioF();
    QImage canvas((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    content->render(&canvas);
    qCDebug(lcApp) << "panel content warmed up";
}

// The collapsed notch draws no text and shows no icon, so the font database's scan and the icon's
// drawing wait for its first frame; any window with text that comes sooner takes them first.
void AppDelegate::completeLook()
{
    if (lookComplete_)
        return;
    lookComplete_ = true;
    installApplicationFont();
    QApplication::setWindowIcon(ApplicationIcon::icon());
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
    } else if (settings.lastSeenVersion() != applicationVersion()) {
        // Only a change is written: the settings file is not rewritten at every start.
        settings.setLastSeenVersion(applicationVersion());
    }
}

void AppDelegate::applicationWillTerminate()
{
    // Set before the early return, so windows closed during the ending are not counted as seen
    // even when there is no model to tear down.
    ending_ = true;
    if (tornDown_ || !viewModel_)
        return;
    // Makes tearDown run at most once and also blocks a completeLaunch that is still pending.
    tornDown_ = true;
    viewModel_->tearDown();
    qCInfo(lcApp) << "services torn down";
}

QWidget* AppDelegate::withBackground(QWidget* view)
{
    auto* background = new FrostedWindowBackground(view);
    // Keys such as Return reach the view wherever the focus starts.
    view->setFocusPolicy(Qt::StrongFocus);
    // AuxiliaryWindow::present moves the focus to content that has a focus proxy, so this line is
    // what sends the first keys to the view.
    background->setFocusProxy(view);
    return background;
}

AuxiliaryWindow* AppDelegate::makeWindow(const QString& title, bool minimizable, QWidget* content)
{
    auto* window = new AuxiliaryWindow(title, minimizable, content);
    connect(window, &AuxiliaryWindow::willClose, this, [this, window] { windowWillClose(window); });
    return window;
}

void AppDelegate::open(AuxiliaryWindow* window)
{
    shell().setActivationPolicy(platform::ActivationPolicy::regular);
    shell().activate();
    if (!menuPanel_) {
        window->present();
        return;
    }
    // The panel is a popup holding the pointer and keys; like a menu it gives way to the window it
    // opened, which can take the focus only once the popup has let go.
    menuPanel_->close();
    mainQueue::async(window, [window] { window->present(); });
}

void AppDelegate::showSettings()
{
    completeLook();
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
    completeLook();
    if (!welcomeWindow_) {
        QPointer<AppDelegate> self(this);
        auto* view = new WelcomeView(WelcomeView::Services::shared(), [self] {
            if (self)
                self->finishWelcome();
        });
        welcomeWindow_ = makeWindow(QStringLiteral("Welcome to Quorvel"), false, withBackground(view));
    }
    open(welcomeWindow_);
}

void AppDelegate::showWhatsNew()
{
    completeLook();
    const std::optional<WhatsNew::Entry> entry = WhatsNew::current();
    if (!entry)
        return;
    if (!whatsNewWindow_) {
        QPointer<AppDelegate> self(this);
        auto* view = new WhatsNewView(AppSettings::shared(), platform::get<platform::Workspace>(), *entry, [self] {
            if (self)
                self->finishWhatsNew();
        });
        whatsNewWindow_ = makeWindow(QStringLiteral("What's New"), false, withBackground(view));
    }
    open(whatsNewWindow_);
}

// Stores the result before closing and whatever the window's exposure, whereas windowWillClose
// demands that it was on screen. The close triggers windowWillClose, which at most writes the same
// values again.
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

// Closing the welcome window by its button counts as finishing it: wasOnScreen is true and ending_
// is false. If the program quits with the window open, ending_ is already true, nothing is stored,
// and the next launch offers it again.
void AppDelegate::windowWillClose(AuxiliaryWindow* window)
{
    // Only a person closing a window they have seen is done with it; the program ending closes them too.
    const bool finishedByTheUser = window->wasOnScreen() && !ending_;
    AppSettings& settings = AppSettings::shared();
    if (finishedByTheUser && window == welcomeWindow_) {
        settings.setHasSeenWelcome(true);
        settings.setLastSeenVersion(applicationVersion());
    } else if (finishedByTheUser && window == whatsNewWindow_) {
        settings.setLastSeenVersion(applicationVersion());
    }
    // willClose is emitted before the window is hidden, so an immediate check would still find it
    // visible and the program would stay a regular application.
    mainQueue::async(this, [this] { restoreAccessoryPolicyIfNoWindowIsVisible(); });
}

void AppDelegate::restoreAccessoryPolicyIfNoWindowIsVisible()
{
    // One visible window is enough to keep the regular policy, and Qt counts a minimized window as
    // visible.
    for (AuxiliaryWindow* window : {settingsWindow_.data(), welcomeWindow_.data(), whatsNewWindow_.data()})
        if (window && window->isVisible())
            return;
    shell().setActivationPolicy(platform::ActivationPolicy::accessory);
}

} // namespace quorvel
