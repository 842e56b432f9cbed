#pragma once

#include "app/AuxiliaryWindow.h"
#include "foundation/DelayedTask.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace quorvel {

class NotchViewModel;
class NotchWindowController;
class TerminationSignal;
class TrayIcon;

// The application shell: owns the menu-bar item (the tray icon), runs the launch sequence, keeps the
// notch panel on the right screen, turns termination signals into a normal termination and owns the
// three auxiliary windows. The program is an accessory
// application except while one of its own windows is visible. The launch puts the panel on screen
// first; the services, the tray icon and the update check follow once its first frame is drawn (or
// `servicesStartBound` seconds later, should the window never be exposed). Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    static constexpr double servicesStartBound = 0.5;
    // How long after the launch completes the panel's content is drawn once unseen (warmUpPanelContent),
    // once what the launch shows (the tray icon, a welcome or release-notes window) has been drawn.
    static constexpr double panelWarmUpDelay = 1.0;

    AppDelegate();
    ~AppDelegate() override;

    // Puts the program's item into the desktop's tray.
    void showMenuBarItem();
    void applicationDidFinishLaunching();
    // Whether the work that waits for the first frame has run.
    bool isLaunchComplete() const { return launchComplete_; }
    void applicationWillTerminate();

    void showSettings();
    void showWelcome();
    void showWhatsNew();
    void finishWelcome();
    void finishWhatsNew();

    // Notices the program ending before its windows are closed for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

    TrayIcon* trayIcon() const { return trayIcon_.get(); }
    NotchViewModel* viewModel() const { return viewModel_.get(); }
    NotchWindowController* notchController() const { return notchController_.get(); }
    AuxiliaryWindow* settingsWindow() const { return settingsWindow_; }
    AuxiliaryWindow* welcomeWindow() const { return welcomeWindow_; }
    AuxiliaryWindow* whatsNewWindow() const { return whatsNewWindow_; }
    QWidget* menuPanel() const { return menuPanel_; }

Q_SIGNALS:
    // The panel's first frame is drawn (or its bound passed): the work that waits for it may run.
    void launchCompleted();

private Q_SLOTS:
    // A click on the menu-bar item (any button): its panel.
    void menuBarItemActivated();

private:
    void observeScreens();
    void completeLaunchAfterFirstFrame();
    void completeLaunch();
    void completeLook();
    void warmUpPanelContent();
    void presentOnLaunch();
    void open(AuxiliaryWindow* window);
    void windowWillClose(AuxiliaryWindow* window);
    void restoreAccessoryPolicyIfNoWindowIsVisible();
    static QWidget* withBackground(QWidget* view);
    AuxiliaryWindow* makeWindow(const QString& title, bool minimizable, QWidget* content);

    std::unique_ptr<TrayIcon> trayIcon_;
    std::unique_ptr<NotchViewModel> viewModel_;
    std::unique_ptr<NotchWindowController> notchController_;
    std::unique_ptr<TerminationSignal> sigtermSource_;
    DelayedTask screenChangeDebounce_;
    DelayedTask launchCompletionBound_;
    QPointer<QWindow> firstFrameWindow_;
    QPointer<AuxiliaryWindow> settingsWindow_;
    QPointer<AuxiliaryWindow> welcomeWindow_;
    QPointer<AuxiliaryWindow> whatsNewWindow_;
    QPointer<QWidget> menuPanel_;
    bool tornDown_ = false;
    bool ending_ = false;
    bool launchComplete_ = false;
    bool lookComplete_ = false;
};

} // namespace quorvel
