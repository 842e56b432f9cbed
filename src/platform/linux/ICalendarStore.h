#pragma once

#include "foundation/DelayedTask.h"
#include "platform/CalendarStore.h"

#include <QFileSystemWatcher>
#include <QStringList>

namespace quorvel::platform::linux_backend {

// Where the user's iCalendar files lie.
struct CalendarFolders {
    // Evolution's local calendars (GNOME Calendar shares them): one folder per calendar holding
    // "calendar.ics"; names and colours in the matching "<folder>.source" file under `sources`.
    QString evolutionCalendars;
    QString evolutionSources;
    // vdir collections (vdirsyncer, khal): each folder below a root is one calendar, one event per
    // .ics file, with optional "displayname" and "color" files.
    QStringList vdirRoots;

    // $XDG_DATA_HOME/evolution/calendar, $XDG_CONFIG_HOME/evolution/sources, and the vdir roots
    // $XDG_DATA_HOME/calendars and ~/.calendars.
    static CalendarFolders forCurrentUser();
};

// The user's local calendar files, read with libical. Access needs no permission, so it is granted;
// no calendar found is an empty calendar; a file that cannot be read is skipped and the rest kept.
// Each fetch reads the files afresh (fetches run off the main thread); a change seen by the file
// watcher is reported as storeChanged once the writes have settled.
class ICalendarStore final : public CalendarStore {
    Q_OBJECT
public:
    // Writers replace files in several steps; one notification covers them.
    static constexpr double settleSeconds = 0.5;
    // A calendar file beyond this is not read: no calendar of a person is that large.
    static constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

    explicit ICalendarStore(CalendarFolders folders, QObject* parent = nullptr);

    EventAuthorizationStatus authorizationStatus() const override { return EventAuthorizationStatus::fullAccess; }
    void requestFullAccessToEvents(EventAccessCompletion completion) override;
    QList<CalendarEvent> events(const EventPredicate& predicate) const override;

private:
    void somethingChanged();
    void watchFolders();
    void applyWatchList(const QStringList& paths);

    const CalendarFolders folders_;
    QFileSystemWatcher watcher_;
    DelayedTask settle_;
};

} // namespace quorvel::platform::linux_backend
