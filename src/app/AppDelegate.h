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

// The application shell: runs the launch sequence, keeps the notch panel on the right screen, turns
// SIGTERM into a normal termination and owns the three auxiliary windows. The program is an accessory
// application except while one of its own windows is visible. Main thread only.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    void applicationWillTerminate();

    void showSettings();
    void showWelcome();
    void showWhatsNew();
    void finishWelcome();
    void finishWhatsNew();

    NotchViewModel* viewModel() const { return viewModel_.get(); }
    NotchWindowController* notchController() const { return notchController_.get(); }
    AuxiliaryWindow* settingsWindow() const { return settingsWindow_; }
    AuxiliaryWindow* welcomeWindow() const { return welcomeWindow_; }
    AuxiliaryWindow* whatsNewWindow() const { return whatsNewWindow_; }

private:
    void observeScreens();
    void presentOnLaunch();
    void open(AuxiliaryWindow* window);
    void windowWillClose(AuxiliaryWindow* window);
    void restoreAccessoryPolicyIfNoWindowIsVisible();
    AuxiliaryWindow* makeWindow(const QString& title, bool minimizable, QWidget* content = nullptr);

    std::unique_ptr<NotchViewModel> viewModel_;
    std::unique_ptr<NotchWindowController> notchController_;
    std::unique_ptr<TerminationSignal> sigtermSource_;
    DelayedTask screenChangeDebounce_;
    QPointer<AuxiliaryWindow> settingsWindow_;
    QPointer<AuxiliaryWindow> welcomeWindow_;
    QPointer<AuxiliaryWindow> whatsNewWindow_;
    bool tornDown_ = false;
};

} // namespace quorvel
