/*
 * Tests a watcher that turns a mount table into a list of drives and announces what was mounted or
 * unmounted between two reads. Most watcher cases write a table to a temporary folder, build a
 * MountWatcher on it, attach an Announcements recorder, rewrite the table and call refresh(), then
 * compare what was recorded. Parsing one line and looking up a label are tested directly through
 * the static driveFromLine() and labelOf(). The fake device nodes and label links are made once
 * and shared, while a case that reads the shared table file overwrites it before constructing its
 * watcher.
 */
#include "platform/linux/MountWatcher.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::linux_backend::DriveMount;
using platform::linux_backend::MountWatcher;

namespace {

// Lines of a typical desktop's table that every snapshot below starts from.
const QByteArray systemMounts = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                                "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                                "30 28 8:1 / /boot rw,relatime shared:2 - vfat /dev/sda1 rw\n";

// The trailing newline lets these lines be appended to systemMounts as they are. The first number
// is the mount id and 8:17 the device; the rows below vary one or the other on purpose.
const QByteArray stick = "112 28 8:17 / /run/media/alice/STICK rw,nosuid,nodev shared:60 - vfat /dev/sdb1 rw\n";
const QByteArray backup = "113 28 8:33 / /mnt/backup rw,relatime shared:61 - ext4 /dev/sdc1 rw\n";

// Truncating matters because the tables are rewritten with shorter contents. Empty contents
// succeed too, since 0 bytes written equals size 0, which is how the fake device nodes are made.
// The file is closed on return, so a refresh() right afterwards reads all of it.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
}

// What the watcher announced, in order: "+ mount point" for a mount, "- mount point" for an unmount.
class Announcements {
public:
    // Must be built after the watcher, so it cannot hear anything emitted during the watcher's
    // construction. The lambdas hold `this` and stay connected until the watcher dies, so the
    // watcher must not emit once the recorder is gone.
    explicit Announcements(MountWatcher& watcher)
    {
        QObject::connect(&watcher, &MountWatcher::mounted, &watcher,
                         [this](const DriveMount& drive) { record(QStringLiteral("+ "), drive); });
        QObject::connect(&watcher, &MountWatcher::unmounted, &watcher,
                         [this](const DriveMount& drive) { record(QStringLiteral("- "), drive); });
    }

    // Parallel lists: record() appends to both, so the entry at one index in each comes from the
    // same signal.
    QStringList events;
    QStringList names;

private:
    void record(const QString& sign, const DriveMount& drive)
    {
        events.append(sign + drive.mountPoint);
        names.append(drive.name);
    }
};

} // namespace

// Qt Test runs initTestCase() first, then the other private slots; a slot ending in _data supplies
// the rows for its namesake. The temporary folder lasts for the whole run, so files left by one
// case are still there for the next.
class MountWatcherTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

    QString table() const { return dir_.filePath(QStringLiteral("mountinfo")); }
    QString labels() const { return dir_.filePath(QStringLiteral("dev/disk/by-label")); }
    // The name may contain a subfolder, as in "mapper/luks-1".
    QString device(const QString& name) const { return dir_.filePath(QStringLiteral("dev/") + name); }

    // A vfat stick on a fixture device node, so that its label link can lead to it.
    QByteArray stickOn(int mountId, const QString& deviceName, const QByteArray& mountPoint) const
    {
        // The mount id doubles as the minor device number, so two sticks with different ids also
        // differ in device: 140 gives "140 28 8:140 / ...".
        const QByteArray id = QByteArray::number(mountId);
        return id + " 28 8:" + id + " / " + mountPoint + " rw,nosuid - vfat " + QFile::encodeName(device(deviceName)) + " rw\n";
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // This also creates the dev folder above it, which the nodes written below need.
        QVERIFY(QDir().mkpath(labels()));
        QVERIFY(QDir().mkpath(device(QStringLiteral("mapper"))));
        // Plain empty files are enough here, because labels are matched by where paths lead and
        // not by what the nodes are.
        for (const char* node : {"sdb1", "sdc1", "sdd1", "dm-0"})
            QVERIFY(writeFile(device(QString::fromLatin1(node)), QByteArray()));
        // udev's links are relative; one absolute link shows that either form is followed.
        QVERIFY(QFile::link(QStringLiteral("../../sdb1"), labels() + QStringLiteral("/USB\\x20STICK")));
        QVERIFY(QFile::link(device(QStringLiteral("sdc1")), labels() + QStringLiteral("/Backup")));
        // The doubled backslash puts a literal \x2f in the file name. A slash cannot occur in a
        // file name, so the label "Vault/Old" can only be stored escaped.
        QVERIFY(QFile::link(QStringLiteral("../../dm-0"), labels() + QStringLiteral("/Vault\\x2fOld")));
        // Leads from dev/mapper to dev/dm-0, the node the Vault link also leads to. Neither path
        // names the other, so they match only when both are followed to their end.
        QVERIFY(QFile::link(QStringLiteral("../dm-0"), device(QStringLiteral("mapper/luks-1"))));
        // The target is never created. A device that does not exist leads nowhere either, and the
        // "no such device" row checks that the two are not taken for a match.
        QVERIFY(QFile::link(QStringLiteral("../../gone"), labels() + QStringLiteral("/Dangling")));
    }

    void linesThatAreDrives_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("mountPoint"); // null: not a drive
        QTest::addColumn<QString>("source");

        // The newline is cut off because the parser is given a single line without its end.
        QTest::newRow("usb stick under /run/media") << stick.chopped(1) << "/run/media/alice/STICK" << "/dev/sdb1";
        QTest::newRow("space escaped in the mount point")
            << QByteArray("114 28 8:17 / /media/alice/My\\040Photos rw shared:62 - exfat /dev/sdb1 rw")
            << "/media/alice/My Photos" << "/dev/sdb1";
        // The escapes are octal bytes: \011 is a tab, \134 a backslash, and \303\251 the two UTF-8
        // bytes of one é. They have to be unescaped to bytes before the text is decoded, or the é
        // would become two characters.
        QTest::newRow("tab, backslash and non-ASCII escaped")
            << QByteArray("115 28 8:17 / /media/alice/a\\011b\\134c\\303\\251 rw - exfat /dev/sdb1 rw")
            << QString::fromUtf8("/media/alice/a\tb\\c\u00e9") << "/dev/sdb1";
        // The number of optional fields before the lone "-" varies, here none and in the next row
        // three, so type and source can only be located from the separator.
        QTest::newRow("/mnt/backup without optional fields")
            << QByteArray("113 28 8:33 / /mnt/backup rw,relatime - ext4 /dev/sdc1 rw") << "/mnt/backup" << "/dev/sdc1";
        QTest::newRow("several optional fields")
            << QByteArray("116 28 8:33 / /mnt/disk rw shared:3 master:1 propagate_from:2 - ext4 /dev/sdc1 rw") << "/mnt/disk"
            << "/dev/sdc1";
        // The source is not a path under /dev, yet a share counts as a drive.
        QTest::newRow("network share under /mnt")
            << QByteArray("117 28 0:55 / /mnt/nas rw - nfs4 server:/export rw,vers=4.2") << "/mnt/nas" << "server:/export";
        QTest::newRow("root filesystem") << QByteArray("28 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw") << QString() << QString();
        QTest::newRow("/boot") << QByteArray("30 28 8:1 / /boot rw - vfat /dev/sda1 rw") << QString() << QString();
        QTest::newRow("/mnt itself") << QByteArray("31 28 8:3 / /mnt rw - ext4 /dev/sda3 rw") << QString() << QString();
        QTest::newRow("folder that only starts like /mnt")
            << QByteArray("32 28 8:3 / /mnt2/data rw - ext4 /dev/sda3 rw") << QString() << QString();
        // The fourth field is the mounted subtree. It is /home/alice/data instead of "/", and that
        // alone rules the line out, since the mount point is under /mnt.
        QTest::newRow("bind mount of a subtree")
            << QByteArray("118 28 8:2 /home/alice/data /mnt/data rw - ext4 /dev/sda2 rw") << QString() << QString();
        // This row and the two after it have acceptable mount points and "/" as their root, so it
        // is the filesystem type that must exclude them.
        QTest::newRow("memory filesystem under /mnt") << QByteArray("119 28 0:60 / /mnt/ram rw - tmpfs tmpfs rw") << QString()
                                                      << QString();
        QTest::newRow("automount point before its mount")
            << QByteArray("120 28 0:61 / /mnt/nas rw - autofs systemd-1 rw,fd=50") << QString() << QString();
        QTest::newRow("chroot's /proc under /mnt")
            << QByteArray("121 31 0:21 / /mnt/gentoo/proc rw - proc proc rw") << QString() << QString();
        QTest::newRow("empty line") << QByteArray() << QString() << QString();
        QTest::newRow("no separator") << QByteArray("113 28 8:33 / /mnt/backup rw ext4 /dev/sdc1 rw") << QString() << QString();
        QTest::newRow("cut off after the type") << QByteArray("113 28 8:33 / /mnt/backup rw - ext4") << QString() << QString();
        QTest::newRow("id not a number") << QByteArray("x 28 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw") << QString() << QString();
        QTest::newRow("device without major:minor")
            << QByteArray("113 28 833 / /mnt/backup rw - ext4 /dev/sdc1 rw") << QString() << QString();
        QTest::newRow("relative mount point") << QByteArray("113 28 8:33 / mnt/backup rw - ext4 /dev/sdc1 rw") << QString()
                                              << QString();
        // If the empty text between the two spaces counts as a field, the mount point is empty and
        // /mnt/backup lands in the options.
        QTest::newRow("doubled spaces shift the fields")
            << QByteArray("113 28 8:33 /  /mnt/backup rw - ext4 /dev/sdc1 rw") << QString() << QString();
    }

    void linesThatAreDrives()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, mountPoint);
        QFETCH(QString, source);
        const std::optional<DriveMount> drive = MountWatcher::driveFromLine(line);
        // A null mount point stands for a rejected line. Rows must use QString() for that, because
        // "" is empty but not null and would mean that a drive is expected.
        QCOMPARE(drive.has_value(), !mountPoint.isNull());
        if (drive) {
            QCOMPARE(drive->mountPoint, mountPoint);
            QCOMPARE(drive->source, source);
        }
    }

    void differencesBetweenSnapshotsAreAnnounced_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("stick plugged in") << systemMounts << systemMounts + stick << QStringList{"+ /run/media/alice/STICK"};
        QTest::newRow("stick ejected, backup stays")
            << systemMounts + stick + backup << systemMounts + backup << QStringList{"- /run/media/alice/STICK"};
        // Events are expected in table order, so the stick comes before the backup.
        QTest::newRow("two at once") << systemMounts << systemMounts + stick + backup
                                     << QStringList{"+ /run/media/alice/STICK", "+ /mnt/backup"};
        // The mount id 113 and the device stay the same and only the mount point changes. This
        // counts as an unmount followed by a mount, in that order.
        QTest::newRow("moved elsewhere")
            << systemMounts + backup << systemMounts + "113 28 8:33 / /mnt/archive rw,relatime shared:61 - ext4 /dev/sdc1 rw\n"
            << QStringList{"- /mnt/backup", "+ /mnt/archive"};
        // The mount point is unchanged, but id, device and source differ, so comparing mount
        // points alone would miss the swap.
        QTest::newRow("another stick at the same place")
            << systemMounts + stick << systemMounts + "130 28 8:65 / /run/media/alice/STICK rw - vfat /dev/sde1 rw\n"
            << QStringList{"- /run/media/alice/STICK", "+ /run/media/alice/STICK"};
        // Only the options turn from rw to ro; id, mount point and source are the same, so nothing
        // is announced.
        QTest::newRow("remounted read-only in place")
            << systemMounts + backup << systemMounts + "113 28 8:33 / /mnt/backup ro,relatime shared:61 - ext4 /dev/sdc1 ro\n"
            << QStringList{};
        QTest::newRow("system mount added") << systemMounts << systemMounts + "40 28 0:70 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                                            << QStringList{};
        // Device 8:17 now appears at two mount points. The first stays, so the drive was already
        // known and the second is not announced.
        QTest::newRow("drive bound a second time")
            << systemMounts + stick << systemMounts + stick + "131 28 8:17 / /mnt/stick rw - vfat /dev/sdb1 rw\n" << QStringList{};
        // Both lines of the second table name /mnt/nas, but only the nfs4 one is a drive, so
        // exactly one mount is announced.
        QTest::newRow("automount point gets its share")
            << systemMounts + "120 28 0:61 / /mnt/nas rw - autofs systemd-1 rw\n"
            << systemMounts + "120 28 0:61 / /mnt/nas rw - autofs systemd-1 rw\n"
                   "132 120 0:62 / /mnt/nas rw - nfs4 server:/export rw\n"
            << QStringList{"+ /mnt/nas"};
    }

    void differencesBetweenSnapshotsAreAnnounced()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QStringList, events);
        // Written before the watcher is constructed, since what it finds then is the baseline for
        // the first refresh().
        QVERIFY(writeFile(table(), before));
        MountWatcher watcher(table(), labels());
        Announcements heard(watcher);
        QVERIFY(writeFile(table(), after));
        watcher.refresh();
        QCOMPARE(heard.events, events);
        // The table has not changed since the last refresh. The list only grows, so finding it
        // unchanged proves that nothing was announced twice.
        watcher.refresh();
        QCOMPARE(heard.events, events);
    }

    void drivesAlreadyMountedAreTheBaseline()
    {
        QVERIFY(writeFile(table(), systemMounts + stick + backup));
        MountWatcher watcher(table(), labels());
        Announcements heard(watcher);
        // Gives an announcement that was queued during construction the chance to arrive before
        // the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(heard.events.isEmpty());
        QStringList mountPoints;
        for (const DriveMount& drive : watcher.drives())
            mountPoints.append(drive.mountPoint);
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(mountPoints, (QStringList{"/run/media/alice/STICK", "/mnt/backup"}));
    }

    void labelsComeFromTheByLabelLinks_data()
    {
        QTest::addColumn<QString>("device"); // relative to the fixture's dev folder unless absolute
        QTest::addColumn<QString>("label");  // null: none
        QTest::newRow("relative link, escaped space") << "sdb1" << "USB STICK";
        QTest::newRow("absolute link") << "sdc1" << "Backup";
        QTest::newRow("source is itself a link to the labelled node") << "mapper/luks-1" << "Vault/Old";
        QTest::newRow("device without a label") << "sdd1" << QString();
        QTest::newRow("no such device") << "sdz9" << QString();
        // The leading slash only marks the text as literal; the test strips it and passes
        // "server:/export".
        QTest::newRow("network source") << "/server:/export" << QString();
    }

    void labelsComeFromTheByLabelLinks()
    {
        QFETCH(QString, device);
        QFETCH(QString, label);
        // The local `device` hides the member function of that name, hence `this->`.
        const QString path = device.startsWith(QLatin1Char('/')) ? device.mid(1) : this->device(device);
        const std::optional<QString> found = MountWatcher::labelOf(path, labels());
        QCOMPARE(found.has_value(), !label.isNull());
        if (found)
            QCOMPARE(*found, label);
        // Runs for each row, so even a device that has a label gets none when the label folder is
        // missing.
        QVERIFY(!MountWatcher::labelOf(path, dir_.filePath(QStringLiteral("no-such-folder"))));
    }

    // A pulled stick loses its label link before the kernel lets go of the mount, and other mounts may
    // change in between; the name it was mounted with must survive both.
    void aDriveKeepsTheNameItWasMountedWith()
    {
        // A separate folder, because the link is removed below and the shared label folder must
        // stay intact for other cases.
        QTemporaryDir labelDir;
        QVERIFY(QFile::link(device(QStringLiteral("sdb1")), labelDir.filePath(QStringLiteral("Holiday\\x20Pics"))));
        QVERIFY(writeFile(table(), systemMounts));
        MountWatcher watcher(table(), labelDir.path());
        Announcements heard(watcher);

        const QByteArray labelled = stickOn(140, QStringLiteral("sdb1"), "/run/media/alice/1234-ABCD");
        // No link leads to sdd1, so this drive is named after the last part of its mount point,
        // "disk".
        const QByteArray unlabelled = stickOn(141, QStringLiteral("sdd1"), "/media/alice/disk");
        QVERIFY(writeFile(table(), systemMounts + labelled + unlabelled));
        watcher.refresh();
        // From here on the label can no longer be looked up. The next table drops the other drive,
        // which makes the watcher process a change while the labelled drive is still mounted.
        QVERIFY(QFile::remove(labelDir.filePath(QStringLiteral("Holiday\\x20Pics"))));
        QVERIFY(writeFile(table(), systemMounts + labelled));
        watcher.refresh();
        QVERIFY(writeFile(table(), systemMounts));
        watcher.refresh();

        QCOMPARE(heard.events, (QStringList{"+ /run/media/alice/1234-ABCD", "+ /media/alice/disk", "- /media/alice/disk",
                                            "- /run/media/alice/1234-ABCD"}));
        // Had the name been looked up again, the last entry would be "1234-ABCD", from the mount
        // point.
        QCOMPARE(heard.names, (QStringList{"Holiday Pics", "disk", "disk", "Holiday Pics"}));
    }

    void aHugeTableIsReadOnlyUpToItsBound()
    {
        QByteArray contents = systemMounts + backup;
        // 5 MiB without a newline, placed after the backup line and before the stick, so that
        // reading has to stop somewhere inside it.
        contents.append(QByteArray(5 * 1024 * 1024, 'x'));
        // The newline ends the filler and makes the stick a well-formed line of its own. It can be
        // absent from the result only because it was not read.
        contents.append("\n" + stick);
        QVERIFY(writeFile(table(), contents));
        MountWatcher watcher(table(), labels());
        QCOMPARE(watcher.drives().size(), 1);
        QCOMPARE(watcher.drives().constFirst().mountPoint, QStringLiteral("/mnt/backup"));
    }

    void aMissingTableHasNoDrivesUntilItAppears()
    {
        // The parent folder is missing as well, so the watcher starts with nothing it could watch.
        const QString missing = dir_.filePath(QStringLiteral("later/mountinfo"));
        MountWatcher watcher(missing, labels());
        Announcements heard(watcher);
        QVERIFY(!watcher.isWatching());
        QVERIFY(watcher.drives().isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(missing).path()));
        QVERIFY(writeFile(missing, systemMounts + backup));
        watcher.refresh();
        // The empty start was the baseline, so a drive in the table's first contents is announced
        // as new.
        QCOMPARE(heard.events, QStringList{"+ /mnt/backup"});
    }

    // A mount cannot be made here without root and a real device; what can be checked is that the
    // kernel's table is watched and that neither reading nor idling announces anything by itself.
    void theSystemTableIsWatchedQuietly()
    {
        // Without arguments the watcher uses the system's table. A drive mounted or unmounted on
        // the machine during this case would be announced and fail it.
        MountWatcher watcher;
        QVERIFY(watcher.isWatching());
        Announcements heard(watcher);
        // Several turns, so that a notifier firing with no real change would show itself.
        for (int turn = 0; turn < 20; ++turn)
            QCoreApplication::processEvents();
        watcher.refresh();
        QVERIFY(heard.events.isEmpty());
    }
};

QUORVEL_TEST(MountWatcherTest)
#include "tst_MountWatcher.moc"
