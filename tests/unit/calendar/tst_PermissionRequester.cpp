/*
 * Tests a requester that reads the calendar and location permissions, asks the user for them,
 * opens the privacy settings and polls for changes made there. Simulated calendar, location and
 * workspace services are installed before each test, so the requester has to be created after
 * them. A calendar request goes to the store, and the status is read back once the answer is in; a
 * location request goes to a manager, whose answer comes over the main queue. Tests that await an
 * answer or a poll create the virtual clock first and run it by hand, so the state before and
 * after delivery can both be checked.
 */
#include "foundation/Stream.h"
#include "platform/Platform.h"
#include "services/PermissionRequester.h"
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using platform::EventAuthorizationStatus;
using platform::LocationAuthorizationStatus;

class PermissionRequesterTest : public QObject {
    Q_OBJECT

    test::SimulatedCalendarStore* store = nullptr;
    test::SimulatedLocationServices* location = nullptr;
    test::SimulatedWorkspace* workspace = nullptr;

    // The requester's own manager (the last one made).
    test::SimulatedLocationManager* manager() const { return location->managers().last(); }

private Q_SLOTS:
    // Installing hands over ownership; the raw pointers are kept only to steer the simulations.
    // Fresh ones for each test and data row keep counts such as openedUrls from adding up.
    void init()
    {
        store = platform::install<platform::CalendarStore>(std::make_unique<test::SimulatedCalendarStore>());
        location = platform::install<platform::LocationServices>(std::make_unique<test::SimulatedLocationServices>());
        workspace = platform::install<platform::Workspace>(std::make_unique<test::SimulatedWorkspace>());
    }

    void startsFromTheSystemsStatuses()
    {
        // Neither status is the undetermined one, so a requester that merely began with defaults
        // would fail. No clock is run, as the statuses are read during construction.
        store->status = EventAuthorizationStatus::writeOnly;
        location->setAuthorizationStatus(LocationAuthorizationStatus::denied);
        PermissionRequester requester;
        QCOMPARE(requester.calendarStatus(), EventAuthorizationStatus::writeOnly);
        QCOMPARE(requester.locationStatus(), LocationAuthorizationStatus::denied);
    }

    void calendarRequestWithFullAccessDoesNothing()
    {
        test::VirtualScheduler clock;
        store->status = EventAuthorizationStatus::fullAccess;
        PermissionRequester requester;
        QSignalSpy published(&requester, &PermissionRequester::calendarStatusChanged);

        requester.requestCalendar();
        clock.drainBackground();

        QCOMPARE(store->accessRequests, 0);
        // Not even an unchanged status is published, since the request ends before anything is
        // asked.
        QVERIFY(published.isEmpty());
    }

    void calendarAnswerIsReadBack_data()
    {
        QTest::addColumn<EventAuthorizationStatus>("before");
        QTest::addColumn<bool>("userGrants");
        QTest::addColumn<EventAuthorizationStatus>("after");
        QTest::newRow("granted at the prompt") << EventAuthorizationStatus::notDetermined << true << EventAuthorizationStatus::fullAccess;
        QTest::newRow("denied at the prompt") << EventAuthorizationStatus::notDetermined << false << EventAuthorizationStatus::denied;
        // The user says yes, yet the status stays write-only: the requester publishes what the
        // store reports afterwards and doesn't derive a status from the answer. The restricted row
        // shows the same.
        QTest::newRow("write only asks for full access")
            << EventAuthorizationStatus::writeOnly << true << EventAuthorizationStatus::writeOnly;
        QTest::newRow("restricted stays") << EventAuthorizationStatus::restricted << true << EventAuthorizationStatus::restricted;
    }

    void calendarAnswerIsReadBack()
    {
        QFETCH(EventAuthorizationStatus, before);
        QFETCH(bool, userGrants);
        QFETCH(EventAuthorizationStatus, after);
        test::VirtualScheduler clock;
        store->status = before;
        // With the answer set beforehand, the store replies by itself once the background work is
        // drained.
        store->userAnswer = userGrants;
        PermissionRequester requester;

        requester.requestCalendar();
        // The request goes out within the call; only its answer needs the drain.
        QCOMPARE(store->accessRequests, 1);
        clock.drainBackground();

        QCOMPARE(requester.calendarStatus(), after);
    }

    void refreshPublishesEveryTimeAndSubscribersSeeOnlyRealChanges()
    {
        test::VirtualScheduler clock;
        PermissionRequester requester;
        QSignalSpy calendar(&requester, &PermissionRequester::calendarStatusChanged);
        QSignalSpy locationSpy(&requester, &PermissionRequester::locationStatusChanged);
        QList<EventAuthorizationStatus> seen;
        // Declared after the list that the sink fills, so the subscription ends before the list is
        // destroyed.
        SubscriptionSet subscriptions;
        // The order of the steps matters. removeDuplicates has to see the initial status in order
        // to drop a refresh that repeats it, and changesOnly then holds back that initial value.
        // The other way round, the first refresh would pass as a new value.
        subscriptions.add(Stream<EventAuthorizationStatus>::of(&requester, &PermissionRequester::calendarStatus,
                                                                  &PermissionRequester::calendarStatusChanged)
                                 .removeDuplicates()
                                 .changesOnly()
                                 .sink(this, [&](EventAuthorizationStatus status) { seen.append(status); }));

        requester.refresh();
        requester.refresh();
        // The signals come once per refresh even though nothing changed, so filtering is left to
        // the subscriber.
        QCOMPARE(calendar.count(), 2);
        QCOMPARE(locationSpy.count(), 2);
        QVERIFY(seen.isEmpty());

        store->status = EventAuthorizationStatus::denied;
        requester.refresh();
        requester.refresh();
        // Two refreshes after the change give one entry, as the second repeats the first.
        QCOMPARE(seen, QList<EventAuthorizationStatus>{EventAuthorizationStatus::denied});
    }

    void locationPromptOnlyWhileNotDetermined_data()
    {
        QTest::addColumn<LocationAuthorizationStatus>("status");
        QTest::addColumn<int>("prompts");
        QTest::newRow("not determined") << LocationAuthorizationStatus::notDetermined << 1;
        QTest::newRow("restricted") << LocationAuthorizationStatus::restricted << 0;
        QTest::newRow("denied") << LocationAuthorizationStatus::denied << 0;
        QTest::newRow("always") << LocationAuthorizationStatus::authorizedAlways << 0;
        QTest::newRow("when in use") << LocationAuthorizationStatus::authorizedWhenInUse << 0;
    }

    void locationPromptOnlyWhileNotDetermined()
    {
        QFETCH(LocationAuthorizationStatus, status);
        QFETCH(int, prompts);
        location->setAuthorizationStatus(status);
        PermissionRequester requester;
        requester.requestLocation();
        // Read straight after the call without running a clock, so the prompt has to be requested
        // synchronously. The last manager made is the requester's, because nothing else has
        // created one since.
        QCOMPARE(manager()->authorizationRequests, prompts);
    }

    void theSystemsLocationAnswerArrivesThroughTheManager()
    {
        test::VirtualScheduler clock;
        // Tells the simulation how the user will reply, but the reply reaches the requester only
        // when the clock runs.
        location->setPromptAnswer(LocationAuthorizationStatus::authorizedAlways);
        PermissionRequester requester;
        requester.requestLocation();
        clock.runUntilIdle();
        QCOMPARE(requester.locationStatus(), LocationAuthorizationStatus::authorizedAlways);
        QVERIFY(requester.locationGranted());

        location->setAuthorizationStatus(LocationAuthorizationStatus::denied); // changed in the settings
        // The system has already changed, but the requester keeps the old status until the main
        // queue delivers the news.
        QCOMPARE(requester.locationStatus(), LocationAuthorizationStatus::authorizedAlways); // on the main queue
        clock.runUntilIdle();
        QCOMPARE(requester.locationStatus(), LocationAuthorizationStatus::denied);
    }

    void onlyAlwaysCountsAsGranted_data()
    {
        QTest::addColumn<LocationAuthorizationStatus>("status");
        QTest::addColumn<bool>("granted");
        QTest::newRow("not determined") << LocationAuthorizationStatus::notDetermined << false;
        QTest::newRow("restricted") << LocationAuthorizationStatus::restricted << false;
        QTest::newRow("denied") << LocationAuthorizationStatus::denied << false;
        QTest::newRow("always") << LocationAuthorizationStatus::authorizedAlways << true;
        // Access while in use is a real grant by the user, yet it is not enough for
        // locationGranted.
        QTest::newRow("when in use") << LocationAuthorizationStatus::authorizedWhenInUse << false;
    }

    void onlyAlwaysCountsAsGranted()
    {
        QFETCH(LocationAuthorizationStatus, status);
        QFETCH(bool, granted);
        location->setAuthorizationStatus(status);
        PermissionRequester requester;
        QCOMPARE(requester.locationGranted(), granted);
    }

    void privacySettingsOpenAtTheAnchor_data()
    {
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("url");
        // The anchor becomes the query, the part after the question mark; the rest of the URL is
        // the same for both panes.
        QTest::newRow("location") << PermissionRequester::locationServicesAnchor
                                  << "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices";
        QTest::newRow("calendars") << PermissionRequester::calendarsAnchor
                                   << "x-apple.systempreferences:com.apple.preference.security?Privacy_Calendars";
    }

    void privacySettingsOpenAtTheAnchor()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, url);
        PermissionRequester::openPrivacySettings(anchor);
        // One call opens one URL. The size is checked first because the next line indexes the
        // list.
        QCOMPARE(workspace->openedUrls.size(), 1);
        QCOMPARE(workspace->openedUrls[0].toString(), url);
    }

    void anAnchorThatMakesNoUrlOpensNothing()
    {
        // A percent sign without two hex digits after it is no valid escape, so no URL results and
        // the workspace isn't asked to open anything.
        PermissionRequester::openPrivacySettings("Privacy Calendars%");
        QVERIFY(workspace->openedUrls.isEmpty());
    }

    void thePollReReadsWhileItsViewLives()
    {
        test::VirtualScheduler clock;
        PermissionRequester requester;
        QStringList order;
        // A plain QObject is enough to play the view, since only its lifetime matters.
        auto view = std::make_unique<QObject>();
        // The view is the connection's context, so the connection ends with it as well.
        connect(&requester, &PermissionRequester::calendarStatusChanged, view.get(), [&] { order.append("refresh"); });
        // The handle lives until the end of the test, so it is the view's destruction, not the
        // handle's, that stops the poll below.
        RepeatingTimer poll = requester.pollStatuses(view.get(), [&] { order.append("trust"); });

        store->status = EventAuthorizationStatus::denied; // changed in the settings, no notification
        // 1.9 seconds and then 0.1 bracket the first poll at 2 seconds: before it the old status
        // stands, and on it the change is read.
        clock.advance(1.9);
        QCOMPARE(requester.calendarStatus(), EventAuthorizationStatus::notDetermined);
        clock.advance(0.1);
        QCOMPARE(requester.calendarStatus(), EventAuthorizationStatus::denied);
        // The callback runs before the statuses are refreshed, so whatever it updates is already
        // current when the signal's listeners run.
        QCOMPARE(order, (QStringList{"trust", "refresh"}));

        view.reset(); // the view left the screen
        store->status = EventAuthorizationStatus::fullAccess;
        // Five more polls would fit in here. The status stays at denied although the store now
        // says full access, so none of them ran.
        clock.advance(10);
        QCOMPARE(requester.calendarStatus(), EventAuthorizationStatus::denied);
    }
};

QUORVEL_TEST(PermissionRequesterTest)
#include "tst_PermissionRequester.moc"
