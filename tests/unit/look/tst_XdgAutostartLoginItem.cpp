/*
 * Checks the autostart entry by its effect on disk: the tests point the item at a folder in a
 * temporary home, register it and read the desktop file back as text. The switch-off test goes the
 * other way, overwriting a registered entry by hand and asking the item whether it still counts as
 * enabled. A new home is made before each test function and data row, so no entry carries over.
 */
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::linux_backend::XdgAutostartLoginItem;

namespace {
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString execLine(const QString& path)
{
    // Multiline mode lets ^ and $ match at each line, so the key is found below the group header.
    // The first Exec line wins; a missing file or key gives an empty string.
    const auto match = QRegularExpression("^Exec=(.*)$", QRegularExpression::MultilineOption).match(QString::fromUtf8(contentsOf(path)));
    return match.hasMatch() ? match.captured(1) : QString();
}

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

class XdgAutostartLoginItemTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> home;

    // Only a path: neither config nor autostart exists in a fresh home, so registerItem() has to
    // create both levels.
    QString autostart() const { return home->filePath("config/autostart"); }

private Q_SLOTS:
    void init() { home = std::make_unique<QTemporaryDir>(); }

    void registeringWritesAnEntryThatUnregisteringRemoves()
    {
        XdgAutostartLoginItem item(autostart(), "/opt/Quorvel/quorvel");
        QVERIFY(!item.isEnabled());
        QCOMPARE(item.registerItem(), std::nullopt); // creates the missing folder
        QVERIFY(item.isEnabled());
        QCOMPARE(item.entryPath(), autostart() + "/quorvel.desktop");
        const QByteArray entry = contentsOf(item.entryPath());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nType=Application\n"));
        QVERIFY(entry.contains("\nName=Quorvel\n"));
        QCOMPARE(execLine(item.entryPath()), QString("\"/opt/Quorvel/quorvel\""));

        QCOMPARE(item.registerItem(), std::nullopt); // again: replaced in place
        QCOMPARE(item.unregisterItem(), std::nullopt);
        QVERIFY(!QFile::exists(item.entryPath()));
        QVERIFY(!item.isEnabled());
        QCOMPARE(item.unregisterItem(), std::nullopt); // nothing to remove is no failure
    }

    // Two layers of escaping add up. A double quote first gets one backslash for the quoted
    // argument, then that backslash is doubled for the string value, so a"b is stored with two
    // backslashes before the quote. A backslash in the path therefore ends as four, while a
    // percent sign is only doubled.
    void theExecutableIsQuotedForTheExecKey_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("space") << "/home/a b/quorvel" << "\"/home/a b/quorvel\"";
        QTest::newRow("double quote") << "/tmp/a\"b" << "\"/tmp/a\\\\\"b\"";
        QTest::newRow("backslash") << "/tmp/a\\b" << "\"/tmp/a\\\\\\\\b\"";
        QTest::newRow("dollar and backtick") << "/tmp/$x`y" << "\"/tmp/\\\\$x\\\\`y\"";
        QTest::newRow("percent") << "/tmp/100%/q" << "\"/tmp/100%%/q\"";
        QTest::newRow("non-ASCII") << "/tmp/Ünïcode/q" << "\"/tmp/Ünïcode/q\"";
    }

    void theExecutableIsQuotedForTheExecKey()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        XdgAutostartLoginItem item(autostart(), executable);
        QCOMPARE(item.registerItem(), std::nullopt);
        QCOMPARE(execLine(item.entryPath()), exec);
    }

    void theRunningProgramIsTheDefault()
    {
        XdgAutostartLoginItem item(autostart());
        QCOMPARE(item.registerItem(), std::nullopt);
        // Bare quotes are enough as long as the test program's own path has no character that
        // needs escaping.
        QCOMPARE(execLine(item.entryPath()), '"' + QCoreApplication::applicationFilePath() + '"');
    }

    void anEntrySwitchedOffDoesNotCount_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nType=Application\nExec=quorvel\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=quorvel\nHidden=true\n") << false;
        QTest::newRow("hidden with spaces") << QByteArray("[Desktop Entry]\nHidden = true\n") << false;
        // This entry has no Exec line and still counts as enabled, so in the row above it is the
        // Hidden value, not the missing key, that switches the entry off.
        QTest::newRow("not hidden") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
        QTest::newRow("GNOME switch off") << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n") << false;
        // Hidden counts only inside the Desktop Entry group; here it belongs to an action's group.
        QTest::newRow("hidden in another group") << QByteArray("[Desktop Entry]\nExec=q\n[Desktop Action x]\nHidden=true\n") << true;
    }

    void anEntrySwitchedOffDoesNotCount()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, enabled);
        XdgAutostartLoginItem item(autostart(), "/opt/Quorvel/quorvel");
        // Registering first makes the folder; writeFile() then truncates the entry, so only the
        // row's contents are read.
        QCOMPARE(item.registerItem(), std::nullopt);
        writeFile(item.entryPath(), contents);
        QCOMPARE(item.isEnabled(), enabled);
    }

    void aFolderThatCannotBeMadeIsReported()
    {
        // A regular file named config makes it impossible to create config/autostart below it.
        writeFile(home->filePath("config"), "a file where the folder belongs");
        XdgAutostartLoginItem item(autostart(), "/opt/Quorvel/quorvel");
        const auto error = item.registerItem();
        QVERIFY(error);
        QVERIFY2(error->contains(autostart()), qPrintable(*error));
        QVERIFY(!item.isEnabled());
    }

    void aPathWithALineBreakIsRefused()
    {
        // Written as it is, the line break would end the Exec value and turn the rest into a
        // Hidden=true line of its own.
        XdgAutostartLoginItem item(autostart(), "/tmp/evil\nHidden=true");
        QVERIFY(item.registerItem());
        QVERIFY(!QFile::exists(item.entryPath()));
    }

    void theUsersFolderFollowsXdgConfigHome()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home->filePath("xdg").toUtf8());
        const QString path = XdgAutostartLoginItem::forCurrentUser()->entryPath();
        // Restored before the comparison, because QCOMPARE returns from the function on failure. A
        // null value means the variable was unset, which is not the same as empty.
        if (saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(path, home->filePath("xdg/autostart/quorvel.desktop"));
    }
};

QUORVEL_TEST(XdgAutostartLoginItemTest)
#include "tst_XdgAutostartLoginItem.moc"
