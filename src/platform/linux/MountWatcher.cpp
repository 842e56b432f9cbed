#include "platform/linux/MountWatcher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSocketNotifier>

#include <array>

namespace quorvel::platform::linux_backend {

namespace {

// A mount table beyond these is not a desktop's; what lies past them is left unread.
constexpr qint64 maxMountInfoBytes = 4 * 1024 * 1024;
constexpr int maxMountInfoLines = 8192;
// udev keeps one link per label; a directory far larger than this is not udev's.
constexpr int maxLabelLinks = 1024;

// mountinfo: id parent major:minor root mount-point options [optional fields...] - type source super-options
constexpr int mountIdField = 0;
constexpr int deviceField = 2;
constexpr int rootField = 3;
constexpr int mountPointField = 4;
constexpr int firstOptionalField = 6;

// The closing slash matters for the prefix test: without it "/mediaserver/x" would count as lying
// below "/media".
const std::array<QLatin1StringView, 3> driveFolders = {QLatin1StringView("/media/"), QLatin1StringView("/run/media/"),
                                                       QLatin1StringView("/mnt/")};

// Kernel and memory filesystems that turn up below /mnt in chroots and automount set-ups.
const QSet<QByteArray> pseudoFileSystems = {
    "autofs", "tmpfs", "ramfs", "devtmpfs", "devpts", "proc", "sysfs", "cgroup", "cgroup2", "cpuset", "overlay",
    "securityfs", "efivarfs", "bpf", "pstore", "debugfs", "tracefs", "configfs", "mqueue", "hugetlbfs", "fusectl", "binfmt_misc",
    "nsfs"};

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The kernel writes space, tab, newline and backslash in paths as \ooo.
QString decodeOctalEscapes(QByteArrayView field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // An escape needs all three digits within the field; a backslash without them is copied as
        // it stands.
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2])
            && isOctalDigit(field[i + 3])) {
            // Three bits per digit: "\040" gives 0 + 32 + 0 = 32, a space, and "\134" gives 64 +
            // 24 + 4 = 92, the backslash itself.
            bytes.append(char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0')));
            i += 3;
        } else {
            bytes.append(field[i]);
        }
    }
    return QFile::decodeName(bytes);
}

// The value of one hex digit, or -1 for any other character, by which decodeHexEscapes tells an
// escape from plain text.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// udev writes every byte that is unsafe in a file name (space, slash, ...) as \xHH.
QString decodeHexEscapes(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    QByteArray bytes;
    bytes.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const bool escape = encoded[i] == '\\' && i + 3 < encoded.size() && encoded[i + 1] == 'x'
                            && hexValue(encoded[i + 2]) >= 0 && hexValue(encoded[i + 3]) >= 0;
        if (escape) {
            bytes.append(char(hexValue(encoded[i + 2]) << 4 | hexValue(encoded[i + 3])));
            i += 3;
        } else {
            bytes.append(encoded[i]);
        }
    }
    // Converted only once all bytes are collected, because one character can span several escapes:
    // "\xc3\xa9" is a single "é".
    return QString::fromUtf8(bytes);
}

bool isBelowDriveFolder(const QString& mountPoint)
{
    // A path that cleaning would alter is refused, so "/media/../etc" can't pass the prefix test
    // below.
    if (QDir::cleanPath(mountPoint) != mountPoint)
        return false;
    for (const QLatin1StringView folder : driveFolders) {
        if (mountPoint.startsWith(folder) && mountPoint.size() > folder.size())
            return true;
    }
    return false;
}

// The device a path names, following links where they lead somewhere (/dev/mapper/x -> ../dm-0).
QString deviceKey(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QString lastComponent(const QString& path)
{
    return path.section(QLatin1Char('/'), -1, -1);
}

struct MountLine {
    DriveMount drive;
    // This view and the next point into the line that was parsed, so they are valid only as long
    // as its bytes are.
    QByteArrayView root;
    QByteArrayView fileSystem;
};

std::optional<MountLine> parseLine(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    // The bound includes the line's end, so a trailing space still yields an empty last field. Two
    // spaces in a row likewise give an empty field instead of being merged, which keeps the field
    // positions fixed.
    while (start <= line.size()) {
        qsizetype end = line.indexOf(' ', start);
        if (end < 0)
            end = line.size();
        fields.append(line.sliced(start, end - start));
        start = end + 1;
    }
    // The number of optional fields varies, so what follows them is found from the "-". In "36 35
    // 8:1 / /media/usb rw shared:1 - ext4 /dev/sdb1 rw" it is field 7, which makes field 8 the
    // type and field 9 the source.
    qsizetype separator = -1;
    for (qsizetype i = firstOptionalField; i < fields.size(); ++i) {
        if (fields[i] == "-") {
            separator = i;
            break;
        }
    }
    // Type, source and super-options must follow the separator. As the separator is at field 6 or
    // later, this also guarantees that the fixed fields read below exist.
    if (separator < 0 || fields.size() < separator + 4)
        return std::nullopt;

    bool idOk = false;
    const int mountId = fields[mountIdField].toInt(&idOk);
    const QByteArrayView device = fields[deviceField];
    const QByteArrayView root = fields[rootField];
    const QByteArrayView fileSystem = fields[separator + 1];
    const QByteArrayView source = fields[separator + 2];
    if (!idOk || !device.contains(':') || !root.startsWith('/') || !fields[mountPointField].startsWith('/')
        || fileSystem.isEmpty() || source.isEmpty())
        return std::nullopt;

    MountLine parsed;
    parsed.drive.mountId = mountId;
    parsed.drive.device = QString::fromLatin1(device);
    parsed.drive.mountPoint = decodeOctalEscapes(fields[mountPointField]);
    parsed.drive.source = decodeOctalEscapes(source);
    parsed.root = root;
    parsed.fileSystem = fileSystem;
    return parsed;
}

// A root of "/" means that the whole filesystem is mounted. A bind mount of a subfolder has that
// folder as its root and is left out.
bool isDrive(const MountLine& line)
{
    return line.root == "/" && !pseudoFileSystems.contains(line.fileSystem.toByteArray())
           && isBelowDriveFolder(line.drive.mountPoint);
}

// The kernel can reuse a mount id after an unmount, so the id alone doesn't identify a mount;
// mount point and source must agree as well.
bool sameMount(const DriveMount& a, const DriveMount& b)
{
    return a.mountId == b.mountId && a.mountPoint == b.mountPoint && a.source == b.source;
}

// The result points into the given list, so it must not be used after that list changes; null
// means no match.
const DriveMount* findMount(const QList<DriveMount>& drives, const DriveMount& wanted)
{
    for (const DriveMount& drive : drives) {
        if (sameMount(drive, wanted))
            return &drive;
    }
    return nullptr;
}

} // namespace

MountWatcher::MountWatcher(QString mountInfoPath, QString byLabelDirectory, QObject* parent)
    : QObject(parent), mountInfoPath_(std::move(mountInfoPath)), byLabelDirectory_(std::move(byLabelDirectory))
{
    // Watching starts before the first read, so a change that falls between the two still raises a
    // notification instead of being lost.
    startWatching();
    drives_ = readDrives();
    for (DriveMount& drive : drives_)
        drive.name = nameOf(drive);
}

MountWatcher::~MountWatcher() = default;

QList<DriveMount> MountWatcher::drives() const
{
    return drives_;
}

bool MountWatcher::isWatching() const
{
    // The notifier is created only after the table was opened, so this is false when opening
    // failed.
    return notifier_ != nullptr;
}

// The kernel raises the exception condition on the open file after each change to the table and clears
// it when polled; a regular file (a test fixture) never raises it, so it is never re-read behind a
// test's back.
void MountWatcher::startWatching()
{
    auto file = std::make_unique<QFile>(mountInfoPath_);
    if (!file->open(QIODevice::ReadOnly))
        return;
    // The file is kept as a member because the notifier works on its descriptor, which must stay
    // open. readDrives opens the table separately for its reads.
    watched_ = std::move(file);
    notifier_ = std::make_unique<QSocketNotifier>(watched_->handle(), QSocketNotifier::Exception);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &MountWatcher::refresh);
}

void MountWatcher::refresh()
{
    QList<DriveMount> now = readDrives();
    for (DriveMount& drive : now) {
        // A drive already known keeps its name, so its label is looked up once and the name stays
        // the same for as long as it is mounted.
        const DriveMount* known = findMount(drives_, drive);
        drive.name = known ? known->name : nameOf(drive);
    }
    // The new list is in place before any signal goes out, so a slot that calls drives() sees the
    // current state. The loops below run over local copies, which a slot can't alter.
    const QList<DriveMount> before = std::exchange(drives_, now);
    for (const DriveMount& drive : before) {
        if (!findMount(now, drive))
            Q_EMIT unmounted(drive);
    }
    // Departures are reported before arrivals: a drive mounted again at the same place under a new
    // id is first reported gone, then back.
    for (const DriveMount& drive : now) {
        if (!findMount(before, drive))
            Q_EMIT mounted(drive);
    }
}

// The watched file is read again from its start, so the table is opened once for the program's life;
// one that could not be opened at start is looked for at each read.
QByteArray MountWatcher::readTable() const
{
    if (watched_ && watched_->seek(0))
        return watched_->read(maxMountInfoBytes + 1);
    QFile file(mountInfoPath_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maxMountInfoBytes + 1);
}

// A missing or unreadable table reads as no drives; a line cut off by the size bound is dropped.
QList<DriveMount> MountWatcher::readDrives() const
{
    QByteArray contents = readTable();
    const bool cutOff = contents.size() > maxMountInfoBytes;
    contents.truncate(maxMountInfoBytes);
    QList<QByteArray> lines = contents.split('\n');
    if (cutOff && !lines.isEmpty())
        lines.removeLast();
    if (lines.size() > maxMountInfoLines)
        lines.resize(maxMountInfoLines);

    QList<DriveMount> drives;
    QSet<QString> devicesSeen;
    for (const QByteArray& line : std::as_const(lines)) {
        const std::optional<MountLine> parsed = parseLine(line);
        if (!parsed)
            continue;
        const bool boundAgain = devicesSeen.contains(parsed->drive.device);
        devicesSeen.insert(parsed->drive.device);
        if (!boundAgain && isDrive(*parsed))
            drives.append(parsed->drive);
    }
    return drives;
}

QString MountWatcher::nameOf(const DriveMount& drive) const
{
    // Without a label, "/media/usb" is named "usb".
    return labelOf(drive.source, byLabelDirectory_).value_or(lastComponent(drive.mountPoint));
}

// Applies the same parsing and filter as readDrives to a single line. It can't tell whether the
// device was mounted before, and it leaves the name unset.
std::optional<DriveMount> MountWatcher::driveFromLine(QByteArrayView line)
{
    const std::optional<MountLine> parsed = parseLine(line);
    if (!parsed || !isDrive(*parsed))
        return std::nullopt;
    return parsed->drive;
}

std::optional<QString> MountWatcher::labelOf(const QString& device, const QString& byLabelDirectory)
{
    // A source such as "host:/share" isn't a device path, so there is no link to look for.
    if (!device.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QString wanted = deviceKey(device);
    // QDir::System is needed because the links lead to device files, which Qt lists only as system
    // entries.
    QDirIterator links(byLabelDirectory, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (int seen = 0; links.hasNext() && seen < maxLabelLinks; ++seen) {
        // Both sides are compared by the device they finally lead to, so a source given as
        // "/dev/mapper/x" still matches a link to "/dev/dm-0".
        const QFileInfo link(links.next());
        if (!link.isSymLink() || deviceKey(link.symLinkTarget()) != wanted)
            continue;
        // The link's file name is the label in escaped form: "My\x20Disk" becomes "My Disk".
        const QString label = decodeHexEscapes(link.fileName());
        if (!label.isEmpty())
            return label;
    }
    return std::nullopt;
}

} // namespace quorvel::platform::linux_backend
