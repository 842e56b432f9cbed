/*
 * Tests how an application id maps to a desktop entry file, and how the name and icon are read
 * from it. A private tree in a temporary folder replaces the XDG data home and data dirs, so
 * lookups find the entries written in initTestCase() and not the machine's own. The tests share
 * that tree and leave it unchanged. The others bound the time spent on huge ids and check that a
 * file, a folder and a missing path all get an icon.
 */
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopWorkspace.h"
#include "support/TestRegistry.h"
#include "support/TimeBound.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::linux_backend::DesktopEntry;
using platform::linux_backend::DesktopWorkspace;

namespace {

// Overrides one environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old state is read in the initializers, before the body overwrites the variable. The flag
    // is kept beside the value because qgetenv() gives an empty array both for an unset variable
    // and for one set to nothing.
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    // The pointer is stored, not a copy of the text, so the name must outlive the object, as a
    // string literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

// Applications are looked up in a private XDG tree: a data home and two data dirs.
class DesktopWorkspaceTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir root_;
    // Held by pointer so that the override can start in initTestCase(), once the temporary folder
    // is known to be valid, and end in cleanupTestCase().
    std::unique_ptr<ScopedEnvironment> home_;
    std::unique_ptr<ScopedEnvironment> dirs_;

    QString applications(const QString& base) const { return root_.filePath(base + QStringLiteral("/applications")); }

    // Creates missing subfolders, so relative may contain slashes. It returns nothing because
    // QVERIFY leaves the function with a bare return on failure.
    void writeEntry(const QString& base, const QString& relative, const QByteArray& contents)
    {
        const QString path = applications(base) + QLatin1Char('/') + relative;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(root_.isValid());
        // Both variables name the parent folders; applications() adds the last part of the path
        // when entries are written.
        home_ = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("home"))));
        // The colon-separated list is in order of preference, so "local" is searched before
        // "system".
        dirs_ = std::make_unique<ScopedEnvironment>(
            "XDG_DATA_DIRS", QFile::encodeName(root_.filePath(QStringLiteral("local")) + QLatin1Char(':') + root_.filePath(QStringLiteral("system"))));

        // One solid colour, so a single pixel is enough to tell this icon from a generic one.
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save(root_.filePath(QStringLiteral("player.png"))));

        // The Name under the action group is a decoy: a reader that ignored group headers could
        // return "Next track".
        writeEntry(QStringLiteral("system"), QStringLiteral("org.example.Player.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Example Player\nName[de]=Beispiel-Spieler\n"
                   "Icon=" + QFile::encodeName(root_.filePath(QStringLiteral("player.png"))) + "\n"
                   "[Desktop Action next]\nName=Next track\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("shadowed.desktop"), "[Desktop Entry]\nName=System copy\n");
        writeEntry(QStringLiteral("home"), QStringLiteral("shadowed.desktop"), "[Desktop Entry]\nName=User copy\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("removed.desktop"), "[Desktop Entry]\nName=Removed\n");
        // It lies in the dir searched before "system", so the lookup has to stop at this entry and
        // not fall through to the visible copy.
        writeEntry(QStringLiteral("local"), QStringLiteral("removed.desktop"), "[Desktop Entry]\nName=Removed\nHidden=true\n");
        // In a desktop entry \s is the escape for a space, so the name reads "Tuner Pro".
        writeEntry(QStringLiteral("local"), QStringLiteral("kde/tuner.desktop"), "[Desktop Entry]\nName=Tuner\\sPro\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("nameless.desktop"), "[Desktop Entry]\nType=Application\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("actions-only.desktop"), "[Desktop Action play]\nName=Play\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("escape.desktop"), "[Desktop Entry]\nName=Outside\n");
        // Reachable only by climbing out of the applications folder through "sub".
        writeEntry(QStringLiteral("system"), QStringLiteral("sub/inside.desktop"), "[Desktop Entry]\nName=Inside\n");
        // Resolves to system/x/evil.desktop, beside the applications folder and not inside it.
        writeEntry(QStringLiteral("system"), QStringLiteral("../x/evil.desktop"), "[Desktop Entry]\nName=Evil\n");
    }

    void cleanupTestCase()
    {
        // Ends the overrides here, so that code run later in this process sees the real variables
        // again.
        dirs_.reset();
        home_.reset();
    }

    void applicationNamesComeFromTheFirstMatchingEntry_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name"); // null: no name
        QTest::newRow("plain name, not an action's") << "org.example.Player" << "en_US" << "Example Player";
        // The entry has no Name[de_AT], so the language part alone has to match Name[de].
        QTest::newRow("localized by language") << "org.example.Player" << "de_AT" << "Beispiel-Spieler";
        QTest::newRow("id given with its suffix") << "org.example.Player.desktop" << "en_US" << "Example Player";
        QTest::newRow("data home shadows data dirs") << "shadowed" << "en_US" << "User copy";
        QTest::newRow("hidden entry removes a later one") << "removed" << "en_US" << QString();
        QTest::newRow("dash stands for a subfolder") << "kde-tuner" << "en_US" << "Tuner Pro";
        QTest::newRow("entry without a name") << "nameless" << "en_US" << QString();
        QTest::newRow("file without the main group") << "actions-only" << "en_US" << QString();
        QTest::newRow("not installed") << "org.example.Missing" << "en_US" << QString();
        QTest::newRow("a path is no id") << "../system/applications/escape" << "en_US" << QString();
        QTest::newRow("empty id") << "" << "en_US" << QString();
        // With each dash read as a slash this is sub/../../x/evil, which leads from
        // system/applications to the file in system/x.
        QTest::newRow("dashes climb out of the folder") << "sub-..-..-x-evil" << "en_US" << QString();
        // As paths, sub/./inside and the sub//inside of the next row both name the existing
        // sub/inside, so they have to be refused by their segments and not for lack of a file.
        QTest::newRow("dashes for a dot folder") << "sub-.-inside" << "en_US" << QString();
        QTest::newRow("empty segment") << "sub--inside" << "en_US" << QString();
        QTest::newRow("subfolder entry") << "sub-inside" << "en_US" << "Inside";
    }

    void applicationNamesComeFromTheFirstMatchingEntry()
    {
        QFETCH(QString, id);
        QFETCH(QString, locale);
        QFETCH(QString, name);
        // A default-constructed QLocale copies the current default. It is put back before the
        // comparisons, because a failing one returns at once and would leave the row's locale in
        // force.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto found = DesktopWorkspace().applicationName(id);
        QLocale::setDefault(previous);
        QCOMPARE(found.has_value(), !name.isNull());
        if (found)
            QCOMPARE(*found, name);
    }

    void applicationIconIsTheEntrysIconOrAGenericOne()
    {
        DesktopWorkspace workspace;
        const auto player = workspace.applicationIcon(QStringLiteral("org.example.Player"));
        QVERIFY(player);
        const QImage drawn = player->pixmap(16, 16).toImage();
        QCOMPARE(drawn.pixelColor(8, 8), QColor(Qt::red));

        // An entry without an Icon key still gets a drawable fallback, while an id without an
        // entry gets no icon at all.
        const auto nameless = workspace.applicationIcon(QStringLiteral("nameless"));
        QVERIFY(nameless);
        QVERIFY(!nameless->isNull());

        QVERIFY(!workspace.applicationIcon(QStringLiteral("org.example.Missing")));
    }

    void entryRecordsWhereItWasFound()
    {
        const auto entry = DesktopEntry::find(QStringLiteral("kde-tuner"));
        QVERIFY(entry);
        // The id spelled the subfolder with a dash; the recorded path has the real slash.
        QCOMPARE(entry->path, applications(QStringLiteral("local")) + QStringLiteral("/kde/tuner.desktop"));
        QVERIFY(entry->iconName.isEmpty());
    }

    // A player may send an id of many megabytes; looking it up must neither grow with it nor exhaust memory.
    void hugeIdsAreRefusedCheaply_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("128 KiB of dashed letters") << QStringLiteral("a-").repeated(64 * 1024);
        // The folder "sub" exists in the tree, so the first segment matches something real.
        QTest::newRow("32 KiB of dashed words") << QStringLiteral("sub-").repeated(8 * 1024);
        // 63 times 4 characters plus 3 makes 255. Each of the 63 dashes could be a literal dash or
        // a folder separator, so trying every combination would take 2 to the power of 63 lookups.
        QTest::newRow("longest id, all subfolders") << QStringLiteral("sub-").repeated(63) + QStringLiteral("abc");
    }

    void hugeIdsAreRefusedCheaply()
    {
        QFETCH(QString, id);
        QElapsedTimer elapsed;
        // Started after the row is fetched, so copying the huge id does not count towards the
        // time.
        elapsed.start();
        QVERIFY(!DesktopEntry::find(id));
        QVERIFY2(elapsed.elapsed() < test::complexityBoundMs(100), qPrintable(QStringLiteral("%1 ms").arg(elapsed.elapsed())));
    }

    void everyFileHasAnIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << QStringLiteral("notes.txt");
        QTest::newRow("folder") << QString();
        QTest::newRow("missing file") << QStringLiteral("gone.bin");
    }

    void everyFileHasAnIcon()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // An empty name makes the row test the temporary folder itself; gone.bin gets a path but
        // is never created.
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        if (name == QLatin1String("notes.txt"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QVERIFY(!DesktopWorkspace().iconForFile(path).isNull());
    }
};

QUORVEL_TEST(DesktopWorkspaceTest)
#include "tst_DesktopWorkspace.moc"
