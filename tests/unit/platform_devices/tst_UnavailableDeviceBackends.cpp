#include "platform/linux/AbsentDisplayBrightness.h"
#include "platform/linux/EmptyAudioHardware.h"
#include "platform/linux/EmptyCalendarStore.h"
#include "platform/linux/UnavailableKeyEventTap.h"
#include "platform/linux/UnavailableLocationServices.h"
#include "platform/linux/X11AccessibilityTrust.h"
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
    void soundSystemHasNoDeviceToListOrSwitchTo()
    {
        linux_backend::EmptyAudioHardware audio;
        const AudioPropertyAddress defaultOutput{AudioSelector::defaultOutputDevice};
        const AudioPropertyAddress deviceList{AudioSelector::devices};
        const AudioPropertyAddress volume{AudioSelector::virtualMainVolume, AudioScope::output};

        const auto device = audio.readUInt32(audioSystemObject, defaultOutput);
        QVERIFY(!device.succeeded() || device.value == audioObjectUnknown);
        const auto listSize = audio.propertyDataSize(audioSystemObject, deviceList);
        QVERIFY(!listSize.succeeded() || listSize.value <= 3);
        QVERIFY(!audio.readFloat32(audioObjectUnknown, volume).succeeded());
        QVERIFY(!audio.readText(7, AudioPropertyAddress{AudioSelector::name}).succeeded());
        QVERIFY(audio.writeUInt32(audioSystemObject, defaultOutput, 7) != audioStatus::noError);
        QVERIFY(audio.writeFloat32(7, volume, 0.5f) != audioStatus::noError);

        const AudioListener listener = makeAudioListener([](AudioObjectID, const QList<AudioPropertyAddress>&) {});
        QCOMPARE(audio.addPropertyListener(audioSystemObject, defaultOutput, AudioDeliveryQueue::utility, listener), audioStatus::noError);
        QCOMPARE(audio.removePropertyListener(audioSystemObject, defaultOutput, AudioDeliveryQueue::utility, listener), audioStatus::noError);
    }

    void brightnessAndKeysFindNothing()
    {
        linux_backend::AbsentDisplayBrightness brightness;
        QVERIFY(!brightness.openBacklightLibrary());
        QVERIFY(!brightness.openUserBrightnessLibrary());

        linux_backend::UnavailableKeyEventTap taps;
        QVERIFY(!taps.createSessionEventTap(eventMaskBit(TapEventType::systemDefined), [](const TapEvent&) { return TapVerdict::swallow; }));
        linux_backend::X11AccessibilityTrust trust;
        QVERIFY(trust.isProcessTrusted());
        QVERIFY(trust.isProcessTrustedWithPrompt());
    }

    void calendarGrantsAccessLaterAndHasNoEvents()
    {
        test::VirtualScheduler clock;
        linux_backend::EmptyCalendarStore store;
        QCOMPARE(store.authorizationStatus(), EventAuthorizationStatus::fullAccess);
        std::optional<bool> granted;
        store.requestFullAccessToEvents([&](bool answer, const std::optional<QString>&) { granted = answer; });
        QVERIFY(!granted);
        clock.runUntilIdle();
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
            services.makeManager()->requestLocation();
            linux_backend::EmptyCalendarStore store;
            store.requestFullAccessToEvents([&](bool, const std::optional<QString>&) { answered = true; });
        }
        clock.runUntilIdle();
        QVERIFY(!answered);
    }
};

QUORVEL_TEST(UnavailableDeviceBackendsTest)
#include "tst_UnavailableDeviceBackends.moc"
