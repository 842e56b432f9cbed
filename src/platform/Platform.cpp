/*
 * Keeps a backend from being made on a thread other than the application object's.
 */
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QThread>

namespace quorvel::platform {

void requireMainThreadToMake(const char* service)
{
    // Without an application object the check passes.
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() != QThread::currentThread())
        qFatal("platform service %s first asked for off the main thread", service);
}

} // namespace quorvel::platform
