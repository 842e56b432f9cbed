#pragma once

#include <QString>
#include <QStringList>

class QProcessEnvironment;

namespace quorvel::platform::linux_backend {

// How this program reaches the screen, and whose compositor draws it. Backends that behave differently
// under Wayland (window placement, global shortcuts, media keys) decide from this, read once at start.
struct DisplaySession {
    enum class Server {
        X11,      // an X server of its own: a window manager honours the usual hints and shapes
        XWayland, // an X client of a Wayland compositor's XWayland server
        Wayland,  // a native Wayland client (Qt's wayland platform)
        Other,    // offscreen, minimal, or no display at all
    };
    enum class Compositor {
        None,    // on X11, or not known
        Wlroots, // sway and other wlroots compositors (river, Wayfire, labwc, Hyprland)
        KWin,
        Mutter,
        Weston,
    };

    Server server = Server::Other;
    Compositor compositor = Compositor::None;

    bool isWayland() const { return server == Server::XWayland || server == Server::Wayland; }
    // For log lines: "X11", "XWayland on KWin", "Wayland (sway or another wlroots compositor)".
    QString describe() const;

    // qtPlatform is the name of Qt's platform plugin in use ("xcb", "wayland", "offscreen"); screenNames
    // are Qt's names of the screens, the X server's RandR outputs under xcb ("XWAYLAND0" for XWayland's).
    static DisplaySession detect(const QProcessEnvironment& environment, const QString& qtPlatform,
                                 const QStringList& screenNames);
    // This process's session (environment, Qt platform and screens); needs the QGuiApplication.
    static DisplaySession current();
    // The Qt platform to ask for before the application starts, empty for Qt's own choice: in a
    // Wayland session with XWayland, "xcb", since only an X window can be placed, kept above
    // everything and let clicks through there; an explicit QT_QPA_PLATFORM is left alone.
    static QByteArray preferredQtPlatform(const QProcessEnvironment& environment);
    // The same for this process's environment.
    static QByteArray preferredQtPlatform();

    bool operator==(const DisplaySession&) const = default;
};

} // namespace quorvel::platform::linux_backend
