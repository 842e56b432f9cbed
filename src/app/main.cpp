#include "app/AfterFirstFrame.h"
#include "app/AppDelegate.h"
#include "app/LinuxPlatformSetup.h"
#include "app/TerminationSignal.h"
#include "design/Typography.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/EventLoopScheduler.h"
#include "foundation/MainQueue.h"
#include "platform/BackendScope.h"
#include "platform/linux/DisplaySession.h"

#include <QApplication>

using namespace quorvel;

int main(int argc, char** argv)
{
    // Before anything else, so that a termination signal during start-up still ends the program normally.
    TerminationSignal::install();

    // Under Wayland the notch can only be placed and let clicks through as an XWayland window.
    const QByteArray qtPlatform = platform::linux_backend::DisplaySession::preferredQtPlatform();
    if (!qtPlatform.isEmpty())
        qputenv("QT_QPA_PLATFORM", qtPlatform);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    QApplication::setApplicationVersion(applicationVersion());
    QApplication::setQuitOnLastWindowClosed(false);
    // The font database and the icon wait for the first frame (the delegate confirms and sets them).
    chooseApplicationFont();

    // Declared after the application object and in this order, so that they go in reverse before it:
    // the delegate and its models, then the backends, then what waited for the first frame and the
    // scheduler's pools.
    EventLoopScheduler scheduler;
    Scheduler::install(&scheduler);
    AfterFirstFrame afterFirstFrame;
    platform::BackendScope backends;
    installLinuxPlatform(backends, afterFirstFrame);

    AppDelegate delegate;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, [&delegate] { delegate.applicationWillTerminate(); });
    QObject::connect(&delegate, &AppDelegate::launchCompleted, &delegate, [&afterFirstFrame] { afterFirstFrame.run(); });

    // The delegate's launch runs once the main loop turns, as the platform would call it.
    mainQueue::async(&delegate, [&delegate] { delegate.applicationDidFinishLaunching(); });
    return app.exec();
}
