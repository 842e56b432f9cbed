#include "platform/linux/EmptyCalendarStore.h"
#include "platform/linux/UnavailableLocationServices.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::platform;

// The stand-ins for devices that are not reached yet must answer through the failure path the
// program already handles, never with a fake success.
class UnavailableDeviceBackendsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendarGrantsAccessLaterAndHasNoEvents()
    {
        test::VirtualScheduler clock;
        linux_backend::EmptyCalendarStore store;
        QCOMPARE(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
        // Left empty until the callback runs, which keeps "not answered yet" apart from "denied".
        std::optional<bool> granted;
        store.requestFullAccessToEvents([&](bool answer, const std::optional<QString>&) { granted = answer; });
        QVERIFY(!granted);
        clock.runUntilIdle();
        // The status is full access from the start, yet the request is still answered through the
        // callback. A caller that waits for it before loading events is not left hanging.
        QCOMPARE(granted, std::optional<bool>(true));
        const QDateTime now = clock.now();
        QVERIFY(store.events({now.addDays(-365), now.addDays(365)}).isEmpty());
    }

    void locationIsRestrictedAndARequestFailsLater()
    {
        test::VirtualScheduler clock;
        linux_backend::UnavailableLocationServices services;
        const std::unique_ptr<LocationManager> manager = services.makeManager();
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::restricted);
        QSignalSpy failures(manager.get(), &LocationManager::didFailWithError);
        QSignalSpy locations(manager.get(), &LocationManager::didUpdateLocations);
        QSignalSpy authorisation(manager.get(), &LocationManager::didChangeAuthorization);
        manager->setDesiredAccuracy(LocationAccuracy::reduced);
        // Asking for permission has no effect here: the status stays restricted and no change is
        // announced. The single failure counted below is the answer to requestLocation.
        manager->requestWhenInUseAuthorization();
        manager->requestLocation();
        QCOMPARE(failures.count(), 0);
        clock.runUntilIdle();
        QCOMPARE(failures.count(), 1);
        QCOMPARE(locations.count(), 0);
        QCOMPARE(authorisation.count(), 0);
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::restricted);
    }

    void answersForADroppedClientAreDropped()
    {
        test::VirtualScheduler clock;
        bool answered = false;
        {
            linux_backend::UnavailableLocationServices services;
            // The manager is a temporary and is destroyed at the end of this statement, with its
            // failure still queued.
            services.makeManager()->requestLocation();
            linux_backend::EmptyCalendarStore store;
            store.requestFullAccessToEvents([&](bool, const std::optional<QString>&) { answered = true; });
        }
        // Runs whatever is still queued after the manager, the services and the store are gone.
        // The clock is declared outside the block so that it outlives them; an answer not tied to
        // its client's lifetime would be delivered here.
        clock.runUntilIdle();
        QVERIFY(!answered);
    }
};

QUORVEL_TEST(UnavailableDeviceBackendsTest)
#include "tst_UnavailableDeviceBackends.moc"
