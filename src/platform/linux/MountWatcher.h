#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QFile;
class QSocketNotifier;

namespace quorvel::platform::linux_backend {

// One mounted drive as the watcher knows it.
struct DriveMount {
    int mountId = 0;    // the kernel's id of the mount; a moved mount keeps it
    QString device;     // major:minor of the filesystem; a bind mount shares it with its original
    QString mountPoint; // decoded, absolute
    QString source;     // the device (or other source) mounted there, decoded
    QString name;       // what the user calls it: its label, else the mount point's last component

    bool operator==(const DriveMount&) const = default;
};

// Watches the mount table (/proc/self/mountinfo) for drives coming and going.
//
// A drive is a whole filesystem mounted below /media, /run/media or /mnt, where the desktop and users
// put removable and extra disks; system mounts, bind mounts (a subtree, or a filesystem already
// mounted earlier in the table) and kernel pseudo filesystems are not drives. The kernel flags the open mountinfo file with POLLPRI whenever the table changes; a
// socket notifier of type Exception hears that on the main thread and the table is read again, so an
// idle table costs nothing. Names are taken when a drive first appears and kept, because its label
// link is gone by the time it is unmounted.
class MountWatcher final : public QObject {
    Q_OBJECT
public:
    static inline const QString defaultMountInfoPath = QStringLiteral("/proc/self/mountinfo");
    static inline const QString defaultByLabelDirectory = QStringLiteral("/dev/disk/by-label");

    // Reads the table once as the baseline; the drives already mounted are not announced.
    explicit MountWatcher(QString mountInfoPath = defaultMountInfoPath, QString byLabelDirectory = defaultByLabelDirectory,
                          QObject* parent = nullptr);
    ~MountWatcher() override;

    // The drives mounted at the last read, in mount-table order.
    QList<DriveMount> drives() const;
    // Whether the kernel's change notice is being listened to (false when the table could not be opened).
    bool isWatching() const;

    // Reads the table again and announces the differences: what a change notice does.
    void refresh();

    // The drive a mountinfo line describes, without its name; absent for malformed lines and for
    // mounts that are not drives.
    static std::optional<DriveMount> driveFromLine(QByteArrayView line);
    // The label whose /dev/disk/by-label link (in `byLabelDirectory`) leads to `device`, decoded.
    static std::optional<QString> labelOf(const QString& device, const QString& byLabelDirectory);

Q_SIGNALS:
    void mounted(const quorvel::platform::linux_backend::DriveMount& drive);
    void unmounted(const quorvel::platform::linux_backend::DriveMount& drive);

private:
    void startWatching();
    QByteArray readTable() const;
    QList<DriveMount> readDrives() const;
    QString nameOf(const DriveMount& drive) const;

    QString mountInfoPath_;
    QString byLabelDirectory_;
    QList<DriveMount> drives_;
    std::unique_ptr<QFile> watched_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quorvel::platform::linux_backend

Q_DECLARE_METATYPE(quorvel::platform::linux_backend::DriveMount)
