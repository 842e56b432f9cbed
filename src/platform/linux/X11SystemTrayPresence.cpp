#include "platform/linux/X11SystemTrayPresence.h"

#include "platform/linux/X11Connection.h"

namespace quorvel::platform::linux_backend {

X11SystemTrayPresence::X11SystemTrayPresence()
{
    xcb_connection_t* connection = applicationConnection();
    if (!connection)
        return;
    // The tray of the default screen, the one Qt puts its icon into. A tray that cannot be followed
    // counts as none, so the icon never waits on an answer that would not come.
    watch_ = std::make_unique<X11SelectionOwnerWatch>(connection, "_NET_SYSTEM_TRAY_S0",
                                                      [this](bool owned) { Q_EMIT availabilityChanged(owned); });
}

X11SystemTrayPresence::~X11SystemTrayPresence() = default;

} // namespace quorvel::platform::linux_backend
