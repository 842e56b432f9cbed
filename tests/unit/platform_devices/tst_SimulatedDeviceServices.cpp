/*
 * Plays the user and the system against simulated key taps, a calendar store and location
 * managers. Input fed to a tap is answered within the call, while permission answers are only
 * queued and reach the caller when the scheduler runs. For calendar and location the status
 * decides what happens next, so the tests move from an undecided status to an answer and then
 * check what later calls do.
 */
#include "support/SimulatedCalendarStore.h"
#include "support/SimulatedKeyEventTap.h"
#include "support/SimulatedLocationServices.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::platform;

namespace {
// Takes the length in hours and turns it into whole seconds, so 1.0 gives an end 3600 seconds
// after the start and 0.0 gives an event that ends as it starts.
CalendarEvent eventAt(const QDateTime& start, double hours)
{
    return CalendarEvent{QStringLiteral("e"), QStringLiteral("Meeting"), start, start.addSecs(qint64(hours * 3600)), false, std::nullopt};
}
} // namespace

// The parts of the simulated taps, calendar and location that the services' tests lean on.
class SimulatedDeviceServicesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aTapSeesEventsOnlyWhileInstalledAndEnabled()
    {
        test::SimulatedKeyEventTap taps;
        QList<TapEventType> seen;
        auto tap = taps.createSessionEventTap(eventMaskBit(TapEventType::systemDefined), [&](const TapEvent& event) {
            seen.append(event.type);
            return TapVerdict::swallow;
        });
        QVERIFY(tap);
        // feed returns the callback's verdict, or nothing when no tap saw the event. An empty
        // result is therefore different from a tap that let the event pass.
        QCOMPARE(taps.feed(test::SimulatedKeyEventTap::mediaKey(0, true)), std::optional<TapVerdict>(TapVerdict::swallow));

        taps.disableBySystem();
        // The notice reaches the callback although the mask asked only for systemDefined events.
        // It is the one sign the owner gets, and the tap stays off until setEnabled(true).
        QCOMPARE(seen.constLast(), TapEventType::tapDisabledByTimeout);
        QVERIFY(!tap->isEnabled());
        QVERIFY(!taps.feed(test::SimulatedKeyEventTap::mediaKey(0, true)));
        tap->setEnabled(true);
        QVERIFY(taps.feed(test::SimulatedKeyEventTap::mediaKey(1, false)));

        // The handle owns the tap, so destroying it is how a tap is removed.
        tap.reset();
        QCOMPARE(taps.installedTapCount(), 0);
        QVERIFY(!taps.feed(test::SimulatedKeyEventTap::mediaKey(0, true)));
        // Three entries for four feeds and one notice: the feed while the tap was off and the one
        // after its removal left no trace.
        QCOMPARE(seen, (QList<TapEventType>{TapEventType::systemDefined, TapEventType::tapDisabledByTimeout, TapEventType::systemDefined}));
    }

    void mediaKeysCarryCodeAndStateWhereTheSystemPutsThem()
    {
        const TapEvent press = test::SimulatedKeyEventTap::mediaKey(7, true, Qt::ShiftModifier | Qt::AltModifier);
        QCOMPARE(press.systemDefined->subtype, qint16(8));
        // The key code sits from bit 16 up and the key state in bits 8 to 15, with 10 for a press
        // and 11 for a release. Key 7 pressed thus puts 0x70000 and 0xA00 into data1, and the
        // modifiers passed here disturb neither.
        QCOMPARE((press.systemDefined->data1 >> 16) & 0xFFFF, qint64(7));
        QCOMPARE((press.systemDefined->data1 >> 8) & 0xFF, qint64(10));
        QCOMPARE((test::SimulatedKeyEventTap::mediaKey(7, false).systemDefined->data1 >> 8) & 0xFF, qint64(11));
    }

    void calendarAccessIsAskedOnceAndThenAnsweredFromTheStatus()
    {
        test::VirtualScheduler clock;
        test::SimulatedCalendarStore store;
        QList<bool> answers;
        auto remember = [&](bool granted, const std::optional<QString>&) { answers.append(granted); };
        store.requestFullAccessToEvents(remember);
        QCOMPARE(store.pendingRequestCount(), 1);
        store.answerPendingRequests(false);
        QVERIFY(answers.isEmpty()); // the answer comes later, from elsewhere
        // Delivers the queued answer. The callback captures a local list by reference, so it has
        // to run before this test ends.
        clock.drainBackground();
        QCOMPARE(answers, QList<bool>{false});
        QCOMPARE(store.authorizationStatus(), EventAuthorizationStatus::denied);

        store.userAnswer = true; // a denied store does not ask again
        store.requestFullAccessToEvents(remember);
        clock.drainBackground();
        // The second answer is false although userAnswer now says true, because the stored status
        // settles it. It still arrives through the callback, so callers need no special path for a
        // status already decided.
        QCOMPARE(answers, (QList<bool>{false, false}));
    }

    void eventsMatchWhenTheyOverlapTheSpanAndAccessIsFull_data()
    {
        QTest::addColumn<double>("startInHours");
        QTest::addColumn<double>("lengthInHours");
        QTest::addColumn<bool>("matches");
        // The span covers 24 hours from now, and the numbers are hours from its start. Overlap is
        // enough: an event from -1 to 1 matches, while one from -2 to -1 is over before the span
        // begins.
        QTest::newRow("inside") << 2.0 << 1.0 << true;
        QTest::newRow("started before, still running") << -1.0 << 2.0 << true;
        QTest::newRow("ended before") << -2.0 << 1.0 << false;
        // The end of the span is not part of it, so an event starting exactly at 24 is left to the
        // following day and is not found twice.
        QTest::newRow("starts at the end") << 24.0 << 1.0 << false;
        QTest::newRow("starts 25 hours on") << 25.0 << 1.0 << false;
        // An event without length covers no time, so a plain overlap test with strict comparisons
        // could miss it. At the very start of the span it has to match.
        QTest::newRow("no length, at the start") << 0.0 << 0.0 << true;
    }
    void eventsMatchWhenTheyOverlapTheSpanAndAccessIsFull()
    {
        QFETCH(double, startInHours);
        QFETCH(double, lengthInHours);
        QFETCH(bool, matches);
        const QDateTime now(QDate(2025, 3, 4), QTime(9, 0));
        test::SimulatedCalendarStore store;
        store.storedEvents = {eventAt(now.addSecs(qint64(startInHours * 3600)), lengthInHours)};
        const EventPredicate nextDay{now, now.addSecs(86400)};
        QVERIFY(store.events(nextDay).isEmpty()); // not determined yet
        // The same store and span now give the event, so the empty result above came from the
        // missing access alone.
        store.status = EventAuthorizationStatus::fullAccess;
        // One event is stored, so the result has either one entry or none.
        QCOMPARE(store.events(nextDay).size() == 1, matches);
    }

    void theUsersAnswerReachesEveryLocationManager()
    {
        test::VirtualScheduler clock;
        test::SimulatedLocationServices services;
        auto weather = services.makeManager();
        auto requester = services.makeManager();
        QSignalSpy weatherTold(weather.get(), &LocationManager::didChangeAuthorization);
        QSignalSpy requesterTold(requester.get(), &LocationManager::didChangeAuthorization);
        // Sets the reply in advance, since the request below is what brings up the prompt.
        services.setPromptAnswer(LocationAuthorizationStatus::authorizedAlways);

        // Only one manager asks, but the permission belongs to the whole program, so both are
        // told, once each and only when the clock runs.
        requester->requestWhenInUseAuthorization();
        QCOMPARE(requesterTold.count(), 0);
        clock.runUntilIdle();
        QCOMPARE(weather->authorizationStatus(), LocationAuthorizationStatus::authorizedAlways);
        QCOMPARE(weatherTold.count(), 1);
        QCOMPARE(requesterTold.count(), 1);

        QSignalSpy located(weather.get(), &LocationManager::didUpdateLocations);
        QSignalSpy requesterLocated(requester.get(), &LocationManager::didUpdateLocations);
        weather->requestLocation();
        // Reaches the waiting manager within the call; no clock is run before the count. One
        // request is good for one delivery, so a service has to ask again for each new position.
        services.deliverLocation({48.137, 11.575});
        services.deliverLocation({0, 0}); // nobody waits any more
        QCOMPARE(located.count(), 1);
        QCOMPARE(located.at(0).at(0).value<QList<Location>>(), (QList<Location>{{48.137, 11.575}}));
        QCOMPARE(requesterLocated.count(), 0);
    }
};

QUORVEL_TEST(SimulatedDeviceServicesTest)
#include "tst_SimulatedDeviceServices.moc"
