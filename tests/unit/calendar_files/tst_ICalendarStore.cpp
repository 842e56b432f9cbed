/*
 * Runs the calendar store over real files in a temporary home folder and compares the events it
 * returns with fixed times. Tests write their files, build a store on the folders and ask it for
 * the events of a time span. Those about change notices also create a virtual clock before the
 * store, drain its background work so that the folders are watched, and then change files and
 * advance the clock by the settling time. Expected local times depend on the process time zone,
 * which is set once before the first test.
 */
#include "CalendarFixtures.h"
#include "platform/linux/ICalendarStore.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

using namespace quorvel;
using namespace quorvel::platform;
using namespace quorvel::platform::linux_backend;
namespace text = quorvel::test::calendarText;

namespace {

// Creates the parent folders, then replaces the file's whole content, which is flushed when the
// QFile is destroyed on return. By default a failed QVERIFY returns from this helper alone: the
// test is marked as failed, but its caller carries on.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Both time helpers fix the month to March 2026, where the fixture events lie, so tests name just
// day, hour and minute.
QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::UTC);
}

// Read in the process's zone, Berlin once initTestCase has run: local(9, 9, 30) is 08:30 UTC.
// Summer time starts there on 29 March 2026, after which the difference is two hours.
QDateTime local(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime);
}

// A user's data and config folders with Evolution's and vdir calendars below them.
class CalendarHome {
public:
    CalendarFolders folders() const
    {
        // The order matters: Evolution's calendar data, Evolution's source files, then the list of
        // vdir roots. No test creates dot-calendars, so the store has to cope with a missing root
        // throughout.
        return {path("data/evolution/calendar"), path("config/evolution/sources"), {path("data/calendars"), path("dot-calendars")}};
    }
    QString path(const QString& relative) const { return root_.filePath(relative); }
    // The id names both the calendar's folder and its .source file, which ties the two together.
    // With an empty source no such file is written.
    void evolution(const QString& id, const QByteArray& calendar, const QByteArray& source = {}) const
    {
        write(path("data/evolution/calendar/" + id + "/calendar.ics"), calendar);
        if (!source.isEmpty())
            write(path("config/evolution/sources/" + id + ".source"), source);
    }
    // A vdir collection is a folder holding one file per event.
    void vdirEvent(const QString& collection, const QString& file, const QByteArray& event) const
    {
        write(path("data/calendars/" + collection + "/" + file), event);
    }

private:
    // Removes the folder and its files on destruction. Tests declare the home before the store, so
    // the files outlive the store that reads them.
    QTemporaryDir root_;
};

// The parts of an event that the tests compare. The defaulted equality is what lets QCOMPARE work
// on whole lists of them.
struct Seen {
    QString title;
    QDateTime start;
    QDateTime end;
    bool allDay;
    bool operator==(const Seen&) const = default;
};

// Sorts by start, so expected lists need not follow the order in which the store returns events.
// Events with the same start would have no fixed order among themselves.
QList<Seen> seen(const QList<CalendarEvent>& events)
{
    QList<Seen> list;
    for (const CalendarEvent& event : events)
        list.append({event.title.value_or("(none)"), event.startDate.toUTC(), event.endDate.toUTC(), event.isAllDay});
    std::sort(list.begin(), list.end(), [](const Seen& a, const Seen& b) { return a.start < b.start; });
    return list;
}

QList<CalendarEvent> eventsBetween(const ICalendarStore& store, const QDateTime& from, const QDateTime& to)
{
    return store.events(EventPredicate{from, to});
}

} // namespace

namespace QTest {
// QCOMPARE uses this specialization to print entries that differ. The result has to be allocated
// as qstrdup does it, because QTest releases it with delete[].
template <>
char* toString(const Seen& seen)
{
    return qstrdup(qPrintable(QStringLiteral("%1 %2..%3%4").arg(seen.title, seen.start.toString(Qt::ISODate),
                                                               seen.end.toString(Qt::ISODate), seen.allDay ? " all-day" : "")));
}
} // namespace QTest

// The calendar files of the user's desktop, read with libical, under a fixed time zone.
class ICalendarStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Berlin is an hour ahead of UTC in March, so local and UTC times cannot be confused.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library take up the new TZ value; it may otherwise keep the zone it read
        // earlier.
        tzset();
    }

    void recurringEventsExpandWithExceptionsAndMovedOccurrences()
    {
        CalendarHome home;
        home.evolution("system", text::evolutionCalendar());
        ICalendarStore store(home.folders());
        const QList<Seen> events = seen(eventsBetween(store, local(9, 0), local(14, 0)));
        // In order of UTC start: 09:30 in Berlin is 08:30 UTC, ahead of the review at 14:00 UTC.
        // Nothing stands on the excluded 11th, and the 12th has the moved 11:00 occurrence without
        // the regular 09:30 one beside it.
        const QList<Seen> expected{
            {"Stand-up", local(9, 9, 30).toUTC(), local(9, 9, 45).toUTC(), false},
            {"Stand-up", local(10, 9, 30).toUTC(), local(10, 9, 45).toUTC(), false},
            {"Design review", utc(10, 14), utc(10, 15), false},
            {"Stand-up (moved)", local(12, 11).toUTC(), local(12, 11, 15).toUTC(), false},
            {"Stand-up", local(13, 9, 30).toUTC(), local(13, 9, 45).toUTC(), false},
        };
        QCOMPARE(events, expected);
    }

    void onlyOccurrencesOverlappingTheSpanCount()
    {
        CalendarHome home;
        home.evolution("system", text::evolutionCalendar());
        ICalendarStore store(home.folders());
        // From the middle of the design review to just before the next stand-up.
        const QList<Seen> events = seen(eventsBetween(store, utc(10, 14, 30), local(12, 9, 0)));
        // The review runs from 14:00 to 15:00 UTC and is under way when the span opens at 14:30,
        // so overlapping is enough. No stand-up falls inside: the one on the 11th is excluded, and
        // the one on the 12th starts at 11:00, after the span ends.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, QStringLiteral("Design review"));
    }

    void allDayEventsCoverWholeLocalDays()
    {
        CalendarHome home;
        home.evolution("system", text::allDayEvents());
        ICalendarStore store(home.folders());
        // Noon to noon cuts into both events, yet they come back with their full days and are not
        // clipped to the span. Holiday ends at midnight in Berlin, which is 23:00 UTC on the 10th.
        const QList<Seen> events = seen(eventsBetween(store, local(10, 12), local(11, 12)));
        const QList<Seen> expected{
            {"Holiday", local(10, 0).toUTC(), local(11, 0).toUTC(), true},
            {"Trip", local(11, 0).toUTC(), local(13, 0).toUTC(), true},
        };
        QCOMPARE(events, expected);
    }

    void timeZonesAreHonoured_data()
    {
        QTest::addColumn<QByteArray>("calendar");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        // A store that ignored the zones would read these as Berlin times and give 17:00 UTC for
        // the first row and 07:00 UTC for the second.
        QTest::newRow("zone defined in the file") << text::tokyoCall() << utc(10, 9) << utc(10, 9, 30);
        QTest::newRow("zone known by name") << text::newYorkCall() << utc(10, 12) << utc(10, 12, 30);
    }
    void timeZonesAreHonoured()
    {
        QFETCH(QByteArray, calendar);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        CalendarHome home;
        home.evolution("system", calendar);
        ICalendarStore store(home.folders());
        const QList<CalendarEvent> events = eventsBetween(store, local(10, 0), local(11, 0));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().startDate.toUTC(), start);
        QCOMPARE(events.first().endDate.toUTC(), end);
    }

    void calendarsCarryTheirNamesAndColours()
    {
        CalendarHome home;
        home.evolution("work-id", text::eventTitled("Evolution event", "e1"),
                       "[Data Source]\nDisplayName=Work\nEnabled=true\n\n[Calendar]\nBackendName=local\nColor=#e01b24\n");
        // Evolution keeps name and colour in one key file, whereas a vdir collection has a
        // separate file for each. Their closing line end must not become part of the value.
        home.vdirEvent("family", "one.ics", text::eventTitled("vdir event", "v1"));
        write(home.path("data/calendars/family/displayname"), "Family\n");
        write(home.path("data/calendars/family/color"), "#33d17a\n");
        home.vdirEvent("plain", "two.ics", text::eventTitled("plain event", "v2"));
        ICalendarStore store(home.folders());
        // Keyed by event title, which is different in each of the three calendars. The value()
        // call throws if an event comes without a calendar.
        QMap<QString, EventCalendar> calendars;
        for (const CalendarEvent& event : eventsBetween(store, local(10, 0), local(11, 0)))
            calendars.insert(event.title.value_or(QString()), event.calendar.value());
        QCOMPARE(calendars.size(), 3);
        QCOMPARE(calendars["Evolution event"].title, QStringLiteral("Work"));
        QCOMPARE(calendars["Evolution event"].color, std::optional<QColor>(QColor("#e01b24")));
        QCOMPARE(calendars["vdir event"].title, QStringLiteral("Family"));
        QCOMPARE(calendars["vdir event"].color, std::optional<QColor>(QColor("#33d17a")));
        // With no displayname file the folder's name serves as the title, and the colour stays
        // unset instead of getting a default.
        QCOMPARE(calendars["plain event"].title, QStringLiteral("plain"));
        QCOMPARE(calendars["plain event"].color, std::nullopt);
        QVERIFY(calendars["vdir event"].identifier != calendars["plain event"].identifier);
    }

    void unreadableFilesAreSkippedAndTheRestKept()
    {
        CalendarHome home;
        home.vdirEvent("mixed", "good.ics", text::eventTitled("Kept", "good"));
        // The length is passed because the data starts with a zero byte, which would otherwise end
        // the string at once.
        home.vdirEvent("mixed", "garbage.ics", QByteArray("\x00\xff\xfe not a calendar at all", 26));
        // The calendar header takes 59 bytes, so the cut leaves a single byte of the event block
        // and no closing line.
        home.vdirEvent("mixed", "truncated.ics", text::eventTitled("Cut", "cut").left(60));
        home.vdirEvent("mixed", "no-start.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        // This file is well formed; its event is left out because of its cancelled status.
        home.vdirEvent("mixed", "cancelled.ics", text::cancelledEvent());
        ICalendarStore store(home.folders());
        const QList<Seen> events = seen(eventsBetween(store, local(10, 0), local(11, 0)));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().title, QStringLiteral("Kept"));
    }

    void noCalendarIsAnEmptyCalendarWithAccess()
    {
        test::VirtualScheduler clock;
        CalendarHome home;
        ICalendarStore store(home.folders());
        QCOMPARE(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
        QVERIFY(eventsBetween(store, local(1, 0), local(31, 0)).isEmpty());
        std::optional<bool> granted;
        store.requestFullAccessToEvents([&](bool answer, const std::optional<QString>&) { granted = answer; });
        // The answer must not arrive inside the call itself; it comes once the background work is
        // drained.
        QVERIFY(!granted);
        clock.drainBackground();
        QCOMPARE(granted, std::optional<bool>(true));
    }

    void aChangedFileIsReportedOnceItSettles()
    {
        test::VirtualScheduler clock;
        CalendarHome home;
        home.evolution("system", text::eventTitled("Before", "a"));
        home.vdirEvent("team", "one.ics", text::eventTitled("Team", "t"));
        ICalendarStore store(home.folders());
        clock.drainBackground(); // the folders are watched from here on
        QSignalSpy changes(&store, &CalendarStore::storeChanged);

        // One file is rewritten and another is added in a different folder. Together they must
        // give a single signal.
        write(home.path("data/evolution/calendar/system/calendar.ics"), text::eventTitled("After", "a"));
        home.vdirEvent("team", "two.ics", text::eventTitled("Team two", "t2"));
        // The watcher's notices come from the kernel through the event loop.
        QTRY_VERIFY(clock.pendingCount() > 0);
        // Noticing a change merely schedules the report. The signal waits for settleSeconds, so
        // that a burst of writes is reported once.
        QCOMPARE(changes.count(), 0);
        clock.advance(ICalendarStore::settleSeconds);
        QCOMPARE(changes.count(), 1);
        QStringList titles;
        for (const CalendarEvent& event : eventsBetween(store, local(10, 0), local(11, 0)))
            titles.append(event.title.value_or(QString()));
        titles.sort();
        QCOMPARE(titles, (QStringList{"After", "Team", "Team two"}));
    }

    void aCalendarAddedLaterIsWatchedToo()
    {
        test::VirtualScheduler clock;
        CalendarHome home;
        // Only the root exists when watching begins, so the new collection first shows up as a
        // change of the root.
        QDir().mkpath(home.path("data/calendars"));
        ICalendarStore store(home.folders());
        clock.drainBackground();
        QSignalSpy changes(&store, &CalendarStore::storeChanged);

        home.vdirEvent("new", "one.ics", text::eventTitled("First", "f"));
        QTRY_VERIFY(clock.pendingCount() > 0);
        clock.advance(ICalendarStore::settleSeconds);
        // The new folder is watched only after the background work has run, as at the start. The
        // next file is written inside that folder, so this step has to come first.
        clock.drainBackground();
        QCOMPARE(changes.count(), 1);

        home.vdirEvent("new", "two.ics", text::eventTitled("Second", "s"));
        QTRY_VERIFY(clock.pendingCount() > 0);
        clock.advance(ICalendarStore::settleSeconds);
        // The spy's count is never reset, so 2 means one more signal for the second file.
        QCOMPARE(changes.count(), 2);
    }
};

QUORVEL_TEST(ICalendarStoreTest)
#include "tst_ICalendarStore.moc"
