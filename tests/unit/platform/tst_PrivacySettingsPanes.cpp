/*
 * Tests how a privacy-pane URL becomes the command that opens the matching settings page of the
 * desktop. commandFor() works from the URL, the desktop name and a function that finds programs,
 * so the table needs nothing installed; an empty optional means there is no page to open. The last
 * test goes through DesktopWorkspace::openUrl() with a simulated launcher and a capturing log, and
 * for that it changes PATH and XDG_CURRENT_DESKTOP and later puts them back.
 */
#include "platform/linux/DesktopWorkspace.h"
#include "platform/linux/PrivacySettingsPanes.h"
#include "platform/Platform.h"
#include "platform/SystemLog.h"
#include "services/PermissionRequester.h"
#include "support/CapturingLog.h"
#include "support/SimulatedProcessLauncher.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::linux_backend::DesktopWorkspace;
using platform::linux_backend::PrivacySettingsPanes;
using Command = PrivacySettingsPanes::Command;

// Lets one data column hold either a command or the lack of one.
Q_DECLARE_METATYPE(std::optional<Command>)

// The program's privacy-pane URLs reach the desktop's own settings pages.
class PrivacySettingsPanesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void paneToDesktopPage_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<std::optional<Command>>("command");
        const QString location = PermissionRequester::locationServicesAnchor;
        const QString calendars = PermissionRequester::calendarsAnchor;
        const QStringList gnome{"gnome-control-center"};
        const QStringList kde{"systemsettings"};
        QTest::newRow("GNOME location") << location << "GNOME" << gnome
                                        << std::optional(Command{"/usr/bin/gnome-control-center", {"location"}});
        // The desktop name may be a list, so "ubuntu:GNOME" has to lead to the GNOME program.
        QTest::newRow("Ubuntu's GNOME calendars") << calendars << "ubuntu:GNOME" << gnome
                                                  << std::optional(Command{"/usr/bin/gnome-control-center", {"online-accounts"}});
        QTest::newRow("KDE calendars") << calendars << "KDE" << kde
                                       << std::optional(Command{"/usr/bin/systemsettings", {"kcm_kaccounts"}});
        // The settings program is installed in this row, so the empty result comes from the pane
        // and not from a missing program.
        QTest::newRow("KDE has no location page") << location << "KDE" << kde << std::optional<Command>();
        QTest::newRow("GNOME without its settings program") << location << "GNOME" << QStringList() << std::optional<Command>();
        // Both programs are installed here and in the next row, yet neither may be chosen: the
        // desktop's name decides, not what happens to be found.
        QTest::newRow("another desktop") << location << "XFCE" << (gnome + kde) << std::optional<Command>();
        QTest::newRow("no desktop named") << calendars << "" << (gnome + kde) << std::optional<Command>();
        QTest::newRow("unknown pane") << "Privacy_Camera" << "GNOME" << gnome << std::optional<Command>();
    }
    void paneToDesktopPage()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, desktop);
        QFETCH(QStringList, installed);
        QFETCH(std::optional<Command>, command);
        // Replaces a search of PATH: a name in the row's list becomes "/usr/bin/" plus that name,
        // and one that is not listed gives a null string for not installed.
        const auto find = [&](const QString& name) { return installed.contains(name) ? "/usr/bin/" + name : QString(); };
        QCOMPARE(PrivacySettingsPanes::commandFor(PermissionRequester::privacySettingsUrl(anchor), desktop, find), command);
    }

    void otherUrlsAreNoPane()
    {
        // Finds every program, so the empty result can only come from the URL, whose query names a
        // real pane under the wrong scheme.
        const auto find = [](const QString& name) { return "/usr/bin/" + name; };
        QCOMPARE(PrivacySettingsPanes::commandFor(QUrl("https://example.org/?Privacy_Calendars"), "GNOME", find),
                 std::optional<Command>());
    }

    void workspaceLaunchesThePageOrLogsThatThereIsNone()
    {
        // install() takes over the object and returns a raw pointer to it. Both pointers are read
        // before the registry slots are emptied at the end.
        auto* launcher = platform::install<platform::ProcessLauncher>(std::make_unique<test::SimulatedProcessLauncher>());
        auto* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        QTemporaryDir bin;
        const QString program = bin.filePath("gnome-control-center");
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is empty and is never run; the execute permission is what lets a search of PATH
        // accept it.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        file.close();
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        // PATH is cut down to the one folder, so a settings program installed on the machine
        // cannot be found instead.
        qputenv("PATH", bin.path().toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        DesktopWorkspace workspace(QStringLiteral("/nonexistent/mountinfo"));

        QVERIFY(workspace.openUrl(PermissionRequester::privacySettingsUrl(PermissionRequester::locationServicesAnchor)));
        // The same workspace object has to notice the change, so the desktop name must be read at
        // each call and not kept from construction.
        qputenv("XDG_CURRENT_DESKTOP", "XFCE");
        QVERIFY(!workspace.openUrl(PermissionRequester::privacySettingsUrl(PermissionRequester::calendarsAnchor)));
        // Put back before the two comparisons, since a failing QCOMPARE returns at once.
        qputenv("PATH", oldPath);
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop);

        // Two calls but one launch: the refused URL started nothing, and its only trace is the log
        // line checked next.
        QCOMPARE(launcher->detached, (QList<test::SimulatedProcessLauncher::Launch>{{program, {"location"}}}));
        QCOMPARE(log->lines, QStringList{"Quorvel: no settings page for Privacy_Calendars on this desktop"});
        platform::Registry<platform::ProcessLauncher>::install(nullptr);
        platform::Registry<platform::SystemLog>::install(nullptr);
    }
};

QUORVEL_TEST(PrivacySettingsPanesTest)
#include "tst_PrivacySettingsPanes.moc"
