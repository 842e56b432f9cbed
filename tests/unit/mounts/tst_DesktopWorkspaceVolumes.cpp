/*
 * Checks that changes between two readings of a mount table become volume notifications with
 * readable names and URLs. The workspace is given a table and a label folder made in a temporary
 * folder, so no real drive is needed. The test rewrites the table and calls refresh() after each
 * change; the signals are collected in two lists and compared as a whole.
 */
#include "platform/linux/DesktopWorkspace.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using platform::VolumeNotification;
using platform::linux_backend::DesktopWorkspace;

// The workspace's volume notifications, from a fixture mount table and label folder.
class DesktopWorkspaceVolumesTest : public QObject {
    Q_OBJECT
private:
    // True only if all bytes were written. Truncating matters, since a later table can be shorter
    // than the one it replaces.
    static bool writeTable(const QString& path, const QByteArray& contents)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(contents) == contents.size();
    }

private Q_SLOTS:
    void drivesComingAndGoingAreVolumeNotifications()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString table = dir.filePath(QStringLiteral("mountinfo"));
        const QString labels = dir.filePath(QStringLiteral("by-label"));
        const QString stickDevice = dir.filePath(QStringLiteral("sdb1"));
        QVERIFY(QDir().mkpath(labels));
        // An empty ordinary file serves as the device, so the label link has something to resolve
        // to.
        QVERIFY(writeTable(stickDevice, QByteArray()));
        // Label links write a space as \x20, while the mount table below writes it as the octal
        // \040. Both have to be decoded to reach the same name.
        QVERIFY(QFile::link(stickDevice, labels + QStringLiteral("/Travel\\x20Photos")));

        const QByteArray system = "28 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw\n";
        const QByteArray stick = "150 28 8:17 / /run/media/alice/Travel\\040Photos rw,nosuid - vfat "
                                 + QFile::encodeName(stickDevice) + " rw\n";
        const QByteArray backup = "151 28 8:33 / /mnt/backup rw - ext4 /dev/sdc1 rw\n";
        // In place before the workspace is built, so the backup drive counts as already there and
        // is not reported as mounted.
        QVERIFY(writeTable(table, system + backup));

        DesktopWorkspace workspace(table, labels);
        QList<VolumeNotification> mounted;
        QList<VolumeNotification> unmounted;
        connect(&workspace, &DesktopWorkspace::volumeMounted, this, [&](const VolumeNotification& v) { mounted.append(v); });
        connect(&workspace, &DesktopWorkspace::volumeUnmounted, this, [&](const VolumeNotification& v) { unmounted.append(v); });

        QVERIFY(writeTable(table, system + backup + stick));
        workspace.mounts().refresh();
        // The stick stays and the backup goes, so this refresh must report one unmount and not the
        // stick again.
        QVERIFY(writeTable(table, system + stick));
        workspace.mounts().refresh();

        const VolumeNotification photos{QStringLiteral("Travel Photos"), QUrl::fromLocalFile(QStringLiteral("/run/media/alice/Travel Photos"))};
        // This drive has no label link, so its name is the last part of its mount path.
        const VolumeNotification backupGone{QStringLiteral("backup"), QUrl(QStringLiteral("file:///mnt/backup"))};
        // Comparing whole lists also shows that the system volume is not reported and that nothing
        // is reported twice.
        QCOMPARE(mounted, QList<VolumeNotification>{photos});
        QCOMPARE(unmounted, QList<VolumeNotification>{backupGone});
    }
};

QUORVEL_TEST(DesktopWorkspaceVolumesTest)
#include "tst_DesktopWorkspaceVolumes.moc"
