/*
 * Asks Qt's native X11 interface for the connection; a missing application object or another
 * platform gives null.
 */
#include "platform/linux/X11Connection.h"

#include <QGuiApplication>

namespace quorvel::platform::linux_backend {

xcb_connection_t* applicationConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace quorvel::platform::linux_backend
