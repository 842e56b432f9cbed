#include "app/LinuxPlatformSetup.h"
#include "app/TerminationSignal.h"
#include "app/TrayIcon.h"
#include "design/Typography.h"

#include <QApplication>

using namespace quorvel;

int main(int argc, char** argv)
{
    // Before anything else, so that a SIGTERM during start-up still ends the program normally.
    TerminationSignal::install();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    installApplicationFont();
    installLinuxPlatform();

    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &app, &QApplication::quit);

    TrayIcon tray;
    tray.show();

    return app.exec();
}
