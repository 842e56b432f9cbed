#pragma once

#include "app/AuxiliaryWindow.h"
#include "foundation/DelayedTask.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace quorvel {

class NotchViewModel;
class NotchWindowController;
class TerminationSignal;
class TrayIcon;

// The application shell: owns the menu-bar item (the tray icon), runs the launch sequence, keeps the
// notch panel on the right screen, turns termination signals into a normal termination and owns the
// three auxiliary windows. The program is an accessory
// application except while one of its own windows is visible. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // Puts the program's item into the desktop's tray; the scene is built before the launch runs.
    void showMenuBarItem();
    void applicationDidFinishLaunching();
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

private Q_SLOTS:
    // A click on the menu-bar item (any button): its panel.
    void menuBarItemActivated();

private:
    void observeScreens();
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
    QPointer<AuxiliaryWindow> settingsWindow_;
    QPointer<AuxiliaryWindow> welcomeWindow_;
    QPointer<AuxiliaryWindow> whatsNewWindow_;
    QPointer<QWidget> menuPanel_;
    bool tornDown_ = false;
    bool ending_ = false;
};

} // namespace quorvel
