/*
 * Tests a calendar model that asks a store for access, fetches the events of the coming 24 hours
 * and publishes up to three of them as upcoming records. A simulated store stands in for the
 * platform's, and a virtual clock supplies the time and runs background work on demand. A test
 * sets up the store, starts the model and drains the background work before it looks at the list,
 * since neither the access answer nor the events arrive within the call. Other tests then change
 * the store, move the clock or stop the model and check what is published and how often the store
 * was asked.
 */
#include "platform/Platform.h"
#include "services/CalendarModel.h"
#include "support/SimulatedCalendarStore.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QRegularExpression>
#include <QTest>

using namespace quorvel;
using platform::CalendarEvent;
using platform::EventAuthorizationStatus;

namespace {

// A fixed moment in UTC, 1709542800 in epoch seconds, so that the ids built from start times are
// the same in any time zone.
const QDateTime now = QDateTime(QDate(2024, 3, 4), QTime(9, 0), Qt::UTC);

// Hours can be negative or fractional: -1 with a length of 2 runs from 08:00 to 10:00, around the
// fixed now. The identifier comes from the title, so events in one test need different titles.
CalendarEvent eventAt(const QString& title, double hoursFromNow, double hoursLong = 1)
{
    const QDateTime start = now.addSecs(qint64(hoursFromNow * 3600));
    return {.eventIdentifier = "id-" + title,
            .title = title,
            .startDate = start,
            .endDate = start.addSecs(qint64(hoursLong * 3600)),
            .isAllDay = false,
            .calendar = platform::EventCalendar{"work", "Work", QColor("#ff9500")}};
}

QStringList titles(const QList<UpcomingEvent>& events)
{
    QStringList list;
    for (const UpcomingEvent& e : events)
        list.append(e.title);
    return list;
}

} // namespace

class CalendarModelTest : public QObject {
    Q_OBJECT

    test::SimulatedCalendarStore* store = nullptr;

    // A running model with access granted and the first list published.
    void startGranted(test::VirtualScheduler& clock, CalendarModel& model)
    {
        // The status has to be set before start, which asks the store for access.
        store->status = EventAuthorizationStatus::fullAccess;
        model.start();
        // The first drain lets the access answer in, and the second runs what that answer sets
        // off, the first fetch.
        clock.drainBackground();
        clock.drainBackground();
        QVERIFY(model.isAuthorized());
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so no store state carries
    // over. Ownership goes to install; the pointer kept here is only for steering the store, and
    // the model has to be created afterwards.
    void init() { store = platform::install<platform::CalendarStore>(std::make_unique<test::SimulatedCalendarStore>()); }

    void listsTheFirstThreeOfTheNextDay_data()
    {
        QTest::addColumn<QList<CalendarEvent>>("events");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("five events, three earliest by start")
            << QList<CalendarEvent>{eventAt("e", 20), eventAt("b", 2), eventAt("d", 9), eventAt("a", 0.5), eventAt("c", 4)}
            << QStringList{"a", "b", "c"};
        // Both start at 10:00, so the sort has to be stable: the store's order decides, not the
        // title.
        QTest::newRow("equal starts keep the store's order")
            << QList<CalendarEvent>{eventAt("late", 5), eventAt("second", 1), eventAt("first", 1)}
            << QStringList{"second", "first", "late"};
        QTest::newRow("25 hours ahead is not listed")
            << QList<CalendarEvent>{eventAt("tomorrow", 25), eventAt("soon", 23.5)} << QStringList{"soon"};
        // What counts is overlap with the window, not the start: the meeting runs until 10:00,
        // while the other event ended at 08:00, an hour before now.
        QTest::newRow("under way since an hour ago")
            << QList<CalendarEvent>{eventAt("meeting", -1, 2), eventAt("ended", -2, 1)} << QStringList{"meeting"};
        QTest::newRow("nothing") << QList<CalendarEvent>{} << QStringList{};
    }

    void listsTheFirstThreeOfTheNextDay()
    {
        QFETCH(QList<CalendarEvent>, events);
        QFETCH(QStringList, listed);
        test::VirtualScheduler clock;
        clock.setNow(now);
        store->storedEvents = events;
        CalendarModel model;

        startGranted(clock, model);

        QCOMPARE(titles(model.upcoming()), listed);
        // The window is exactly one day from the clock's now, 86,400 seconds.
        QCOMPARE(store->askedPredicates.last(), (platform::EventPredicate{now, now.addSecs(86'400)}));
    }

    void eventsBecomeUpcomingRecords()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        // Each of the three events lacks something, and the model has to fill the gap: the title
        // and identifier here, then the calendar's colour, then the whole calendar.
        CalendarEvent untitled = eventAt("x", 1);
        untitled.title.reset();
        untitled.eventIdentifier.reset();
        CalendarEvent colourless = eventAt("colourless", 2);
        colourless.calendar->color.reset();
        colourless.isAllDay = true;
        CalendarEvent homeless = eventAt("homeless", 3);
        homeless.calendar.reset();
        store->storedEvents = {untitled, colourless, homeless};
        CalendarModel model;

        startGranted(clock, model);

        const QList<UpcomingEvent>& upcoming = model.upcoming();
        QCOMPARE(upcoming.size(), 3);
        QCOMPARE(upcoming[0].title, "Untitled");
        // Without an identifier a random UUID takes its place, so only its shape can be checked.
        // The suffix is the start in epoch seconds with one decimal: 10:00 is 1709546400.
        QVERIFY(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}-1709546400\\.0$").match(upcoming[0].id).hasMatch());
        QCOMPARE(upcoming[0].tint, QColor("#ff9500"));
        // The start is part of the id, so occurrences that share an identifier still get different
        // ids.
        QCOMPARE(upcoming[1].id, "id-colourless-1709550000.0");
        QCOMPARE(upcoming[1].tint, UpcomingEvent::systemBlue());
        QVERIFY(upcoming[1].isAllDay);
        QCOMPARE(upcoming[1].start, colourless.startDate);
        QCOMPARE(upcoming[1].end, colourless.endDate);
        QCOMPARE(upcoming[2].tint, UpcomingEvent::systemBlue());
    }

    void waitsForTheUsersAnswer()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        store->storedEvents = {eventAt("a", 1)};
        CalendarModel model;
        model.start();
        model.start(); // already running: no second prompt
        clock.drainBackground();
        // Nobody has answered yet, so the request stays open and the model shows neither access
        // nor events.
        QCOMPARE(store->pendingRequestCount(), 1);
        QVERIFY(!model.isAuthorized());
        QVERIFY(model.upcoming().isEmpty());

        store->answerPendingRequests(true);
        clock.drainBackground();
        clock.drainBackground();

        QVERIFY(model.isAuthorized());
        QCOMPARE(titles(model.upcoming()), QStringList{"a"});
    }

    void deniedRunsWithoutDataUntilReauthorized()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        store->status = EventAuthorizationStatus::denied;
        store->storedEvents = {eventAt("a", 1)};
        CalendarModel model;
        model.start();
        clock.drainBackground();
        QVERIFY(!model.isAuthorized());

        store->setEvents({eventAt("b", 1)}); // not observing without access
        // Long enough for two of the 300-second refreshes, so the empty list of predicates shows
        // that neither the timer nor the change led to a fetch.
        clock.advance(600);
        clock.drainBackground();
        QVERIFY(model.upcoming().isEmpty());
        QVERIFY(store->askedPredicates.isEmpty());

        store->status = EventAuthorizationStatus::fullAccess; // allowed in the system's settings
        model.reauthorize();
        clock.drainBackground();
        clock.drainBackground();
        QVERIFY(model.isAuthorized());
        // The list holds what the store has now, not the "a" it had when access was denied.
        QCOMPARE(titles(model.upcoming()), QStringList{"b"});

        const int requests = store->accessRequests;
        model.reauthorize(); // authorised: nothing to ask
        QCOMPARE(store->accessRequests, requests);
    }

    void reauthorizeOnlyAsksWhileRunning()
    {
        test::VirtualScheduler clock;
        store->status = EventAuthorizationStatus::denied;
        CalendarModel model;
        // The model was never started, so even a denied status leads to no request.
        model.reauthorize();
        QCOMPARE(store->accessRequests, 0);
    }

    void storeChangesAndTheTimerRepublish()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        store->storedEvents = {eventAt("a", 1)};
        CalendarModel model;
        startGranted(clock, model);

        // setEvents also notifies the model, whereas assigning storedEvents, as further down, only
        // changes the data.
        store->setEvents({eventAt("added elsewhere", 0.5), eventAt("a", 1)});
        clock.drainBackground();
        QCOMPARE(titles(model.upcoming()), (QStringList{"added elsewhere", "a"}));

        store->storedEvents = {eventAt("quiet", 2)}; // changed without a notification
        // 299 seconds and then 1 more bracket the refresh at 300: the old list must stand just
        // before it and be gone just after.
        clock.advance(299);
        clock.drainBackground();
        QCOMPARE(titles(model.upcoming()), (QStringList{"added elsewhere", "a"}));
        clock.advance(1);
        clock.drainBackground();
        QCOMPARE(titles(model.upcoming()), QStringList{"quiet"});
    }

    void stoppingEmptiesTheListAndStartingAsksAgain()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        store->storedEvents = {eventAt("a", 1)};
        CalendarModel model;
        startGranted(clock, model);
        QCOMPARE(store->accessRequests, 1);

        model.stop();
        QVERIFY(model.upcoming().isEmpty());
        // Stopping drops the events but not the knowledge that access was granted.
        QVERIFY(model.isAuthorized());
        store->setEvents({eventAt("b", 1)});
        clock.advance(600);
        clock.drainBackground();
        QVERIFY(model.upcoming().isEmpty());

        model.start();
        // A new start asks the store again even though access is known, and does so within the
        // call, before any drain.
        QCOMPARE(store->accessRequests, 2);
        clock.drainBackground();
        clock.drainBackground();
        QCOMPARE(titles(model.upcoming()), QStringList{"b"});
    }

    void anOverlappingReauthorisationObservesOnce()
    {
        test::VirtualScheduler clock;
        clock.setNow(now);
        CalendarModel model;
        model.start();
        model.reauthorize(); // the permission changed elsewhere while the first prompt is open
        // One call answers both open requests, so both continuations run, and only one of them may
        // begin observing.
        store->answerPendingRequests(true);
        clock.drainBackground();
        clock.drainBackground();
        // Forgets the fetches made while starting, so that only those after this point are
        // counted.
        store->askedPredicates.clear();

        store->setEvents({eventAt("a", 1)});
        clock.advance(300);
        clock.drainBackground();

        // One fetch for the change and one for the timer, not two of each.
        QCOMPARE(store->askedPredicates.size(), 2);
        QCOMPARE(titles(model.upcoming()), QStringList{"a"});
    }
};

QUORVEL_TEST(CalendarModelTest)
#include "tst_CalendarModel.moc"
