/*
 * Works out which display server the program talks to and which compositor is behind it, and picks
 * the Qt platform to request at startup. The choice of platform reads only environment variables,
 * so it can be made before the application object exists. Detection comes after that, since it
 * starts from the platform Qt actually loaded and the names of its screens. The environment is
 * consulted for a compositor only once the server has turned out to be Wayland or XWayland.
 */
#include "platform/linux/DisplaySession.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace quorvel::platform::linux_backend {

namespace {

using Compositor = DisplaySession::Compositor;
using Server = DisplaySession::Server;

// What the preferred platform is read from.
constexpr const char* kQtPlatformVariable = "QT_QPA_PLATFORM";
constexpr const char* kX11DisplayVariable = "DISPLAY";
constexpr const char* kWaylandDisplayVariable = "WAYLAND_DISPLAY";

// XDG_CURRENT_DESKTOP is a colon-separated list ("ubuntu:GNOME"); its case varies between desktops.
Compositor compositorOfDesktop(const QString& desktops)
{
    // The first recognised name wins and unknown ones are passed over: "ubuntu:GNOME" becomes
    // "ubuntu", which matches nothing, then "gnome", which gives Mutter.
    for (const QString& name : desktops.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (name == u"kde")
            return Compositor::KWin;
        if (name == u"gnome" || name == u"gnome-classic" || name == u"gnome-flashback")
            return Compositor::Mutter;
        if (name == u"sway" || name == u"river" || name == u"wayfire" || name == u"labwc" || name == u"hyprland")
            return Compositor::Wlroots;
        if (name == u"weston")
            return Compositor::Weston;
    }
    return Compositor::None;
}

Compositor compositorOf(const QProcessEnvironment& environment)
{
    // sway sets its socket for every client it starts, whatever the session files say.
    if (!environment.value(QStringLiteral("SWAYSOCK")).isEmpty())
        return Compositor::Wlroots;
    const Compositor fromDesktop = compositorOfDesktop(environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")));
    if (fromDesktop != Compositor::None)
        return fromDesktop;
    // Reached only when no name in XDG_CURRENT_DESKTOP was recognised, so it never overrules that
    // list.
    if (environment.value(QStringLiteral("KDE_FULL_SESSION")) == u"true")
        return Compositor::KWin;
    return Compositor::None;
}

// The X server says what it is, where the environment may be that of another server's session.
Server serverOf(const QString& qtPlatform, const QStringList& screenNames)
{
    // A prefix test, so that variants such as "wayland-egl" count as well.
    if (qtPlatform.startsWith(u"wayland"))
        return Server::Wayland;
    if (qtPlatform != u"xcb")
        return Server::Other;
    // One matching screen is enough; with no screens at all the result is plain X11.
    const bool xwayland = std::any_of(screenNames.begin(), screenNames.end(),
                                      [](const QString& name) { return name.startsWith(u"XWAYLAND"); });
    return xwayland ? Server::XWayland : Server::X11;
}

QString compositorName(Compositor compositor)
{
    switch (compositor) {
    case Compositor::Wlroots:
        return QStringLiteral("sway or another wlroots compositor");
    case Compositor::KWin:
        return QStringLiteral("KWin");
    case Compositor::Mutter:
        return QStringLiteral("Mutter");
    case Compositor::Weston:
        return QStringLiteral("Weston");
    case Compositor::None:
        break;
    }
    // Shared by None and any value outside the enum. Without a default label above, a compiler
    // that checks switches can point out an enumerator added later.
    return QStringLiteral("an unknown compositor");
}

} // namespace

DisplaySession DisplaySession::detect(const QProcessEnvironment& environment, const QString& qtPlatform,
                                      const QStringList& screenNames)
{
    DisplaySession session;
    session.server = serverOf(qtPlatform, screenNames);
    // The server must be set first, as isWayland() reads it. A GNOME desktop on plain X11
    // therefore keeps Compositor::None even though its environment names GNOME.
    if (session.isWayland())
        session.compositor = compositorOf(environment);
    return session;
}

QByteArray DisplaySession::preferredQtPlatform(const QProcessEnvironment& environment)
{
    if (!environment.value(QLatin1String(kQtPlatformVariable)).isEmpty())
        return {};
    // Without an X display "xcb" could not connect, so Qt keeps its own choice. A variable set to
    // an empty string counts as unset in all three checks.
    if (environment.value(QLatin1String(kX11DisplayVariable)).isEmpty())
        return {};
    // DISPLAY=":0" with WAYLAND_DISPLAY="wayland-0" gives "xcb"; DISPLAY alone gives an empty
    // result.
    return environment.value(QLatin1String(kWaylandDisplayVariable)).isEmpty() ? QByteArray() : QByteArrayLiteral("xcb");
}

// Qt's systemEnvironment() parses every variable of the process into a hash, where three are read.
QByteArray DisplaySession::preferredQtPlatform()
{
    QProcessEnvironment environment;
    // This list has to name every variable the overload reads: one left out would look unset
    // there.
    for (const char* name : {kQtPlatformVariable, kX11DisplayVariable, kWaylandDisplayVariable})
        if (qEnvironmentVariableIsSet(name))
            environment.insert(QLatin1String(name), qEnvironmentVariable(name));
    return preferredQtPlatform(environment);
}

DisplaySession DisplaySession::current()
{
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens())
        names.append(screen->name());
    DisplaySession session;
    // Follows the same steps as detect() without calling it, so a change to the rules there
    // belongs here too.
    session.server = serverOf(QGuiApplication::platformName(), names);
    // Only a Wayland session's compositor is told by the environment, which Qt reads whole.
    if (session.isWayland())
        session.compositor = compositorOf(QProcessEnvironment::systemEnvironment());
    return session;
}

// The compositor appears only in the two Wayland cases, where None reads as "an unknown
// compositor".
QString DisplaySession::describe() const
{
    switch (server) {
    case Server::X11:
        return QStringLiteral("X11");
    case Server::XWayland:
        return QStringLiteral("XWayland on %1").arg(compositorName(compositor));
    case Server::Wayland:
        return QStringLiteral("Wayland (%1)").arg(compositorName(compositor));
    case Server::Other:
        break;
    }
    return QStringLiteral("no display server");
}

} // namespace quorvel::platform::linux_backend
