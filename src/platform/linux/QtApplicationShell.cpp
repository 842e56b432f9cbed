/*
 * Ends the program by queueing a quit on the main queue, with the application object as context.
 */
#include "platform/linux/QtApplicationShell.h"

#include "foundation/MainQueue.h"

#include <QCoreApplication>

namespace quorvel::platform::linux_backend {

void QtApplicationShell::requestTermination()
{
    mainQueue::async(QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

} // namespace quorvel::platform::linux_backend
