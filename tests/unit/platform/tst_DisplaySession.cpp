/*
 * Checks how DisplaySession works out the display server and the compositor from environment
 * variables, Qt's platform name and the screen names, and which Qt platform it prefers before a
 * connection exists. Most rows pass a made-up environment as an argument, so the session the tests
 * run in has no part in the answer. The preferred platform is also asked for through the overload
 * that reads the process's own variables, and there a scope object sets them and puts them back.
 * Both overloads share one table, so they must agree on every row.
 */
#include "platform/linux/DisplaySession.h"
#include "support/TestRegistry.h"

#include <QProcessEnvironment>
#include <QTest>

using namespace quorvel;
using Session = platform::linux_backend::DisplaySession;
using Server = Session::Server;
using Compositor = Session::Compositor;

// QFETCH and addColumn carry values through QVariant, which needs both enumerations as metatypes.
Q_DECLARE_METATYPE(Server)
Q_DECLARE_METATYPE(Compositor)

namespace {
// "NAME=value;NAME=value" into an environment of only those variables.
QProcessEnvironment environmentOf(const QString& variables)
{
    QProcessEnvironment environment;
    for (const QString& pair : variables.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The split is at the first equals sign, so a value may hold more of them. "DISPLAY=:0"
        // gives the name DISPLAY and the value ":0".
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        environment.insert(pair.left(equals), pair.mid(equals + 1));
    }
    return environment;
}

// This process's environment holds `environment`'s variables, and no other of `names`, until it goes.
class ProcessEnvironmentScope {
public:
    // Only variables listed in names are touched, so one that is in environment but not in names
    // is not set. A name must not be listed twice: the second entry would save the value just
    // written, and the destructor would restore that one last.
    ProcessEnvironmentScope(const QProcessEnvironment& environment, const QStringList& names)
    {
        for (const QString& name : names) {
            const QByteArray key = name.toLatin1();
            // An unset variable and one set to nothing both read as an empty array, so wasSet is
            // kept to tell them apart when restoring.
            saved_.append({key, qgetenv(key.constData()), qEnvironmentVariableIsSet(key.constData())});
            if (environment.contains(name))
                qputenv(key.constData(), environment.value(name).toLocal8Bit());
            else
                qunsetenv(key.constData());
        }
    }
    ~ProcessEnvironmentScope()
    {
        for (const Saved& saved : saved_) {
            if (saved.wasSet)
                qputenv(saved.name.constData(), saved.value);
            else
                qunsetenv(saved.name.constData());
        }
    }

private:
    struct Saved {
        QByteArray name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};
} // namespace

class DisplaySessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<Server>("server");
        QTest::addColumn<Compositor>("compositor");
        const QStringList xwayland{QStringLiteral("XWAYLAND0")};
        const QStringList monitors{QStringLiteral("eDP-1"), QStringLiteral("HDMI-1")};

        QTest::newRow("plain X11") << "DISPLAY=:0;XDG_SESSION_TYPE=x11" << "xcb" << monitors << Server::X11
                                   << Compositor::None;
        // A KDE session on X11 has KWin as window manager, but no Wayland compositor.
        QTest::newRow("Plasma on X11") << "DISPLAY=:0;XDG_SESSION_TYPE=x11;XDG_CURRENT_DESKTOP=KDE;KDE_FULL_SESSION=true"
                                       << "xcb" << monitors << Server::X11 << Compositor::None;
        // XDG_CURRENT_DESKTOP is absent, so SWAYSOCK is what points to the compositor.
        // WAYLAND_DISPLAY is a full path here, which is as valid as a bare name.
        QTest::newRow("sway, by its socket alone")
            << "DISPLAY=:1;WAYLAND_DISPLAY=/run/user/1000/wayland-1;SWAYSOCK=/run/user/1000/sway-ipc.sock" << "xcb"
            << xwayland << Server::XWayland << Compositor::Wlroots;
        QTest::newRow("river") << "DISPLAY=:0;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=river" << "xcb" << xwayland
                               << Server::XWayland << Compositor::Wlroots;
        // XWayland names its screens by number, one for each output, so more than one such name
        // must still count as XWayland.
        QTest::newRow("Plasma on Wayland, two outputs")
            << "DISPLAY=:1;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=KDE" << "xcb"
            << QStringList{QStringLiteral("XWAYLAND0"), QStringLiteral("XWAYLAND1")} << Server::XWayland
            << Compositor::KWin;
        QTest::newRow("Plasma known only by its session flag")
            << "DISPLAY=:1;WAYLAND_DISPLAY=wayland-0;KDE_FULL_SESSION=true" << "xcb" << xwayland << Server::XWayland
            << Compositor::KWin;
        // XDG_CURRENT_DESKTOP may be a list separated by colons, so GNOME has to be found as its
        // second entry.
        QTest::newRow("Ubuntu's GNOME, a list in mixed case")
            << "DISPLAY=:0;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=ubuntu:GNOME" << "xcb" << xwayland
            << Server::XWayland << Compositor::Mutter;
        // Another X server reached from a Wayland desktop (a virtual one, one over ssh) keeps the
        // desktop's variables: the server's own outputs tell.
        QTest::newRow("Xvfb started from a Wayland session")
            << "DISPLAY=:99;WAYLAND_DISPLAY=wayland-0;XDG_SESSION_TYPE=wayland;XDG_CURRENT_DESKTOP=GNOME" << "xcb"
            << QStringList{QStringLiteral("screen")} << Server::X11 << Compositor::None;
        QTest::newRow("Weston") << "DISPLAY=:0;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=weston" << "xcb"
                                << xwayland << Server::XWayland << Compositor::Weston;
        // The screen name settles the server even when the desktop is not recognised; only the
        // compositor stays None.
        QTest::newRow("unknown compositor") << "DISPLAY=:0;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=Niche" << "xcb"
                                            << xwayland << Server::XWayland << Compositor::None;
        // With the wayland platform the screens carry monitor names, as on X11, so here the
        // platform name decides the server.
        QTest::newRow("native Wayland client") << "WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=GNOME" << "wayland"
                                               << monitors << Server::Wayland << Compositor::Mutter;
        QTest::newRow("Qt's EGL Wayland plugin") << "WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=sway"
                                                 << "wayland-egl" << monitors << Server::Wayland << Compositor::Wlroots;
        // Qt's platform decides: the offscreen one shows nothing, whatever the session is.
        QTest::newRow("offscreen in a Wayland session") << "WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=KDE"
                                                        << "offscreen" << QStringList() << Server::Other
                                                        << Compositor::None;
        // Without a screen name nothing shows that the X server is XWayland, so the answer is X11
        // and the KDE variable is not used.
        QTest::newRow("no screens yet") << "DISPLAY=:1;WAYLAND_DISPLAY=wayland-0;XDG_CURRENT_DESKTOP=KDE" << "xcb"
                                        << QStringList() << Server::X11 << Compositor::None;
    }

    void detect()
    {
        QFETCH(QString, environment);
        QFETCH(QString, platform);
        QFETCH(QStringList, screens);
        QFETCH(Server, server);
        QFETCH(Compositor, compositor);
        const Session session = Session::detect(environmentOf(environment), platform, screens);
        QCOMPARE(session.server, server);
        QCOMPARE(session.compositor, compositor);
    }

    void preferredQtPlatform_data()
    {
        // An empty platform means that no preference is stated.
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("X11") << "DISPLAY=:0;XDG_SESSION_TYPE=x11" << QByteArray();
        // This is the one row that yields xcb: a Wayland session that also has an X display to
        // connect to.
        QTest::newRow("Wayland with XWayland") << "DISPLAY=:1;WAYLAND_DISPLAY=wayland-0" << QByteArray("xcb");
        // The session type alone is not enough; without WAYLAND_DISPLAY no preference is given.
        QTest::newRow("only the session type") << "DISPLAY=:0;XDG_SESSION_TYPE=wayland" << QByteArray();
        QTest::newRow("Wayland without XWayland") << "WAYLAND_DISPLAY=wayland-0" << QByteArray();
        // The same session as in the xcb row, but QT_QPA_PLATFORM is already set, and that choice
        // is left alone.
        QTest::newRow("the user's choice") << "DISPLAY=:1;WAYLAND_DISPLAY=wayland-0;QT_QPA_PLATFORM=wayland"
                                           << QByteArray();
    }

    void preferredQtPlatform()
    {
        QFETCH(QString, environment);
        QFETCH(QByteArray, platform);
        QCOMPARE(Session::preferredQtPlatform(environmentOf(environment)), platform);
    }

    // The process's own variables give the same answer, without reading the whole environment.
    void preferredQtPlatformOfThisProcess_data() { preferredQtPlatform_data(); }

    void preferredQtPlatformOfThisProcess()
    {
        QFETCH(QString, environment);
        QFETCH(QByteArray, platform);
        // All four names are listed so that those a row leaves out are unset. Otherwise a
        // QT_QPA_PLATFORM set for the test run itself could change the xcb row.
        const ProcessEnvironmentScope scope(environmentOf(environment),
                                            {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                                             QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("XDG_SESSION_TYPE")});
        QCOMPARE(Session::preferredQtPlatform(), platform);
    }

    void describeNamesServerAndCompositor()
    {
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // argument. On X11 a compositor of None is left out of the text, while on XWayland,
        // further down, it reads as an unknown compositor.
        QCOMPARE((Session{Server::X11, Compositor::None}).describe(), QStringLiteral("X11"));
        QCOMPARE((Session{Server::XWayland, Compositor::KWin}).describe(), QStringLiteral("XWayland on KWin"));
        QCOMPARE((Session{Server::Wayland, Compositor::Wlroots}).describe(),
                 QStringLiteral("Wayland (sway or another wlroots compositor)"));
        QCOMPARE((Session{Server::XWayland, Compositor::None}).describe(),
                 QStringLiteral("XWayland on an unknown compositor"));
    }
};

QUORVEL_TEST(DisplaySessionTest)
#include "tst_DisplaySession.moc"
