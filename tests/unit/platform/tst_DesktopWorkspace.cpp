#include "platform/linux/DesktopEntry.h"
#include "platform/linux/DesktopWorkspace.h"
#include "support/TestRegistry.h"

#include <QDir>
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
    std::unique_ptr<ScopedEnvironment> home_;
    std::unique_ptr<ScopedEnvironment> dirs_;

    QString applications(const QString& base) const { return root_.filePath(base + QStringLiteral("/applications")); }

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
        home_ = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", QFile::encodeName(root_.filePath(QStringLiteral("home"))));
        dirs_ = std::make_unique<ScopedEnvironment>(
            "XDG_DATA_DIRS", QFile::encodeName(root_.filePath(QStringLiteral("local")) + QLatin1Char(':') + root_.filePath(QStringLiteral("system"))));

        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QVERIFY(icon.save(root_.filePath(QStringLiteral("player.png"))));

        writeEntry(QStringLiteral("system"), QStringLiteral("org.example.Player.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Example Player\nName[de]=Beispiel-Spieler\n"
                   "Icon=" + QFile::encodeName(root_.filePath(QStringLiteral("player.png"))) + "\n"
                   "[Desktop Action next]\nName=Next track\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("shadowed.desktop"), "[Desktop Entry]\nName=System copy\n");
        writeEntry(QStringLiteral("home"), QStringLiteral("shadowed.desktop"), "[Desktop Entry]\nName=User copy\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("removed.desktop"), "[Desktop Entry]\nName=Removed\n");
        writeEntry(QStringLiteral("local"), QStringLiteral("removed.desktop"), "[Desktop Entry]\nName=Removed\nHidden=true\n");
        writeEntry(QStringLiteral("local"), QStringLiteral("kde/tuner.desktop"), "[Desktop Entry]\nName=Tuner\\sPro\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("nameless.desktop"), "[Desktop Entry]\nType=Application\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("actions-only.desktop"), "[Desktop Action play]\nName=Play\n");
        writeEntry(QStringLiteral("system"), QStringLiteral("escape.desktop"), "[Desktop Entry]\nName=Outside\n");
    }

    void cleanupTestCase()
    {
        dirs_.reset();
        home_.reset();
    }

    void applicationNamesComeFromTheFirstMatchingEntry_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name"); // null: no name
        QTest::newRow("plain name, not an action's") << "org.example.Player" << "en_US" << "Example Player";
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
    }

    void applicationNamesComeFromTheFirstMatchingEntry()
    {
        QFETCH(QString, id);
        QFETCH(QString, locale);
        QFETCH(QString, name);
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

        const auto nameless = workspace.applicationIcon(QStringLiteral("nameless"));
        QVERIFY(nameless);
        QVERIFY(!nameless->isNull());

        QVERIFY(!workspace.applicationIcon(QStringLiteral("org.example.Missing")));
    }

    void entryRecordsWhereItWasFound()
    {
        const auto entry = DesktopEntry::find(QStringLiteral("kde-tuner"));
        QVERIFY(entry);
        QCOMPARE(entry->path, applications(QStringLiteral("local")) + QStringLiteral("/kde/tuner.desktop"));
        QVERIFY(entry->iconName.isEmpty());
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
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        if (name == QLatin1String("notes.txt"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QVERIFY(!DesktopWorkspace().iconForFile(path).isNull());
    }
};

QUORVEL_TEST(DesktopWorkspaceTest)
#include "tst_DesktopWorkspace.moc"
