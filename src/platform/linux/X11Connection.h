#pragma once

struct xcb_connection_t;

namespace quorvel::platform::linux_backend {

// The application's X11 connection, or null (offscreen, a Wayland-only session).
xcb_connection_t* applicationConnection();

} // namespace quorvel::platform::linux_backend
