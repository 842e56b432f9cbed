#include "app/AppDelegate.h"
#include "app/ApplicationVersion.h"
#include "app/LinuxPlatformSetup.h"
#include "app/TerminationSignal.h"
#include "app/TrayIcon.h"
#include "design/Typography.h"
#include "foundation/MainQueue.h"

#include <QApplication>

using namespace quorvel;

int main(int argc, char** argv)
{
    // Before anything else, so that a SIGTERM during start-up still ends the program normally.
    TerminationSignal::install();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(applicationVersion());
    QApplication::setQuitOnLastWindowClosed(false);
    installApplicationFont();
    installLinuxPlatform();

    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });

    TrayIcon tray;
    // Until the tray has a panel of its own, its icon opens the settings.
    QObject::connect(&tray, &TrayIcon::activated, &delegate, [&delegate] { delegate.showSettings(); });
    tray.show();

    // The delegate's launch runs once the main loop turns, as the platform would call it.
    mainQueue::async(&delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    return app.exec();
}
