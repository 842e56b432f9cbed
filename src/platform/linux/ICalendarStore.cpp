/*
 * Finds the user's calendars on disk, reads their events for each query and watches the folders
 * for changes. events() lists both folder layouts through evolutionSources and vdirSources and
 * hands each file to ICalendarReader, keeping nothing between calls. Apart from that runs a watch
 * cycle: watchFolders lists the paths in the background, applyWatchList brings the watcher in line
 * with them, and a reported change leads through somethingChanged to a new listing and
 * storeChanged. The two halves share only folders_, which is const.
 */
#include "platform/linux/ICalendarStore.h"

#include "foundation/Background.h"
#include "foundation/MainQueue.h"
#include "platform/linux/ICalendarReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace quorvel::platform::linux_backend {

namespace {

const QString evolutionFile = QStringLiteral("calendar.ics");

// One calendar and the files that hold its events.
struct CalendarSource {
    EventCalendar calendar;
    QStringList files;
};

// A missing, oversized or unreadable file gives empty bytes, so callers need no error path: the
// reader finds no calendar in them, and names and colours take their fallbacks.
QByteArray readBounded(const QString& path)
{
    QFile file(path);
    if (file.size() > ICalendarStore::maxFileBytes || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // The read is bounded as well, because the file can grow after its size was checked.
    return file.read(ICalendarStore::maxFileBytes);
}

QStringList subfolders(const QString& root)
{
    QStringList folders;
    const QDir dir(root);
    // Sorting by name keeps the order of calendars, and so of the events fetched, the same from
    // one listing to the next.
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(dir.filePath(name));
    return folders;
}

std::optional<QColor> colorFrom(const QString& text)
{
    // A file's text often ends in a newline, which would make the colour invalid if it weren't
    // trimmed.
    const QColor color = QColor::fromString(text.trimmed());
    return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
}

// The key-file lines of one group ("[Calendar]") of an Evolution .source file.
QString keyFileValue(const QByteArray& content, const QByteArray& group, const QByteArray& key)
{
    QByteArray current;
    for (const QByteArray& raw : content.split('\n')) {
        const QByteArray line = raw.trimmed();
        // A header line switches the group, and the first matching key in the wanted group wins.
        // The "=" must follow the key directly: for the key "Color", "Color=#ff0000" gives
        // "#ff0000", while "Color[de]=..." is passed over.
        if (line.startsWith('[') && line.endsWith(']'))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    }
    return QString();
}

QList<CalendarSource> evolutionSources(const CalendarFolders& folders)
{
    QList<CalendarSource> sources;
    for (const QString& folder : subfolders(folders.evolutionCalendars)) {
        const QString file = QDir(folder).filePath(evolutionFile);
        if (!QFileInfo(file).isFile())
            continue;
        const QString id = QFileInfo(folder).fileName();
        // The folder name is the calendar's id: folder "work" goes with "work.source". Without
        // that file the id serves as the name and there is no colour.
        const QByteArray source = readBounded(QDir(folders.evolutionSources).filePath(id + QStringLiteral(".source")));
        const QString name = keyFileValue(source, "Data Source", "DisplayName");
        // The prefix keeps these identifiers apart from those of the vdir calendars.
        EventCalendar calendar{QStringLiteral("evolution:") + id, name.isEmpty() ? id : name,
                               colorFrom(keyFileValue(source, "Calendar", "Color"))};
        sources.append({calendar, {file}});
    }
    return sources;
}

QList<CalendarSource> vdirSources(const CalendarFolders& folders)
{
    QList<CalendarSource> sources;
    for (const QString& root : folders.vdirRoots) {
        for (const QString& folder : subfolders(root)) {
            const QDir dir(folder);
            QStringList files;
            for (const QString& name : dir.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
                files.append(dir.filePath(name));
            // A folder without .ics files doesn't count as a calendar, so its name and colour
            // aren't looked up.
            if (files.isEmpty())
                continue;
            const QString name = QString::fromUtf8(readBounded(dir.filePath(QStringLiteral("displayname")))).trimmed();
            // The identifier uses the whole path, since two roots can each hold a folder of the
            // same name.
            EventCalendar calendar{QStringLiteral("vdir:") + folder, name.isEmpty() ? dir.dirName() : name,
                                   colorFrom(QString::fromUtf8(readBounded(dir.filePath(QStringLiteral("color")))))};
            sources.append({calendar, files});
        }
    }
    return sources;
}

// The folders whose entries, and the files whose contents, make up the calendars.
QStringList watchList(const CalendarFolders& folders)
{
    QStringList paths;
    QStringList roots = folders.vdirRoots;
    roots.prepend(folders.evolutionCalendars);
    for (const QString& root : roots) {
        if (!QFileInfo(root).isDir())
            continue;
        paths.append(root);
        for (const QString& folder : subfolders(root)) {
            paths.append(folder);
            const QString file = QDir(folder).filePath(evolutionFile);
            // Evolution's file is watched itself, because writing into an existing file doesn't
            // change the entries of its folder.
            if (root == folders.evolutionCalendars && QFileInfo(file).isFile())
                paths.append(file);
        }
    }
    return paths;
}

} // namespace

CalendarFolders CalendarFolders::forCurrentUser()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The values are matched by position, so they must follow the field order in CalendarFolders.
    // The first two are both strings, and swapping them would still compile.
    return {data + QStringLiteral("/evolution/calendar"), config + QStringLiteral("/evolution/sources"),
            {data + QStringLiteral("/calendars"), QDir::homePath() + QStringLiteral("/.calendars")}};
}

ICalendarStore::ICalendarStore(CalendarFolders folders, QObject* parent) : CalendarStore(parent), folders_(std::move(folders))
{
    // Both signals lead to the same handler, which ignores the path because the whole list is made
    // anew anyway.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { somethingChanged(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { somethingChanged(); });
    watchFolders();
}

void ICalendarStore::requestFullAccessToEvents(EventAccessCompletion completion)
{
    mainQueue::async(this, [completion = std::move(completion)] { completion(true, std::nullopt); });
}

QList<CalendarEvent> ICalendarStore::events(const EventPredicate& predicate) const
{
    QList<CalendarEvent> events;
    for (const CalendarSource& source : evolutionSources(folders_) + vdirSources(folders_)) {
        for (const QString& file : source.files) {
            const auto read = ICalendarReader::read(readBounded(file), predicate.start, predicate.end, source.calendar);
            if (read)
                events += *read;
        }
    }
    return events;
}

void ICalendarStore::somethingChanged()
{
    settle_ = DelayedTask::after(settleSeconds, this, [this] {
        // The list is renewed even when only a file changed: QFileSystemWatcher drops a file that
        // is removed or replaced by renaming, and it has to be added again.
        watchFolders();
        Q_EMIT storeChanged();
    });
}

// Listing the folders touches the disk, so it runs off the main thread; calendars added since
// are watched from then on.
void ICalendarStore::watchFolders()
{
    // The worker gets its own copy of the folders, so the listing uses nothing that belongs to the
    // store.
    background::run(
        QString(), this, [folders = folders_] { return watchList(folders); },
        [this](const QStringList& paths) { applyWatchList(paths); });
}

void ICalendarStore::applyWatchList(const QStringList& paths)
{
    const QStringList watched = watcher_.files() + watcher_.directories();
    // Only the differences are applied. With A and B watched and B and C wanted, A is removed, C
    // is added and B stays watched without a gap.
    const QSet<QString> wanted(paths.begin(), paths.end());
    const QSet<QString> current(watched.begin(), watched.end());
    const QStringList gone = (current - wanted).values();
    const QStringList added = (wanted - current).values();
    // QFileSystemWatcher prints a warning when it is given an empty list, hence both checks.
    if (!gone.isEmpty())
        watcher_.removePaths(gone);
    if (!added.isEmpty())
        watcher_.addPaths(added);
}

} // namespace quorvel::platform::linux_backend
