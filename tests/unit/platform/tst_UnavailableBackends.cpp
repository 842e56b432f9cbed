/*
 * Checks that the backends from the unavailable namespace behave like real ones whose service is
 * missing. The sound one is compared call by call with a PulseAudioHardware that has no server to
 * reach. The others are run beneath the services that use them, or called directly to see when
 * they answer. Time is a VirtualScheduler, so a late answer arrives only when a test calls
 * runUntilIdle, and what a call does at once can be told from what comes afterwards.
 */
#include "platform/AudioHardware.h"
#include "platform/CalendarStore.h"
#include "platform/Haptics.h"
#include "platform/LocationServices.h"
#include "platform/NetworkSession.h"
#include "platform/Platform.h"
#include "platform/PowerSources.h"
#include "platform/SystemLog.h"
#include "platform/linux/PulseAudioHardware.h"
#include "platform/linux/UnavailableBackends.h"
#include "services/AudioOutputController.h"
#include "services/BatteryMonitor.h"
#include "services/CalendarModel.h"
#include "services/VolumeMonitor.h"
#include "services/WeatherProvider.h"
#include "support/CapturingLog.h"
#include "support/SimulatedHaptics.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::platform;
namespace unavailable = quorvel::platform::linux_backend::unavailable;

// The address is a column of the data table, so it has to be a metatype.
Q_DECLARE_METATYPE(quorvel::platform::AudioPropertyAddress)

class UnavailableBackendsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every read, write and listener of the sound stand-in is answered as by a sound backend whose
    // server never came, so the audio services cannot tell the two apart.
    void theSoundStandInAnswersAsAServerThatNeverCame_data()
    {
        // Three objects, six selectors and two scopes are crossed into 36 rows. Many of the pairs
        // make no sense, such as the mute state of the system object, and are kept because a
        // refusal must match as well.
        QTest::addColumn<AudioObjectID>("object");
        QTest::addColumn<AudioPropertyAddress>("address");
        const QList<std::pair<const char*, AudioSelector>> selectors{
            {"default output", AudioSelector::defaultOutputDevice}, {"devices", AudioSelector::devices},
            {"volume", AudioSelector::virtualMainVolume},           {"mute", AudioSelector::mute},
            {"streams", AudioSelector::streams},                    {"name", AudioSelector::name}};
        const QList<std::pair<const char*, AudioObjectID>> objects{
            {"system", audioSystemObject}, {"unknown", audioObjectUnknown}, {"a device's id", 16}};
        for (const auto& [objectName, object] : objects)
            for (const auto& [selectorName, selector] : selectors)
                for (AudioScope scope : {AudioScope::global, AudioScope::output})
                    QTest::addRow("%s, %s, %s", objectName, selectorName, scope == AudioScope::global ? "global" : "output")
                        << object << AudioPropertyAddress{selector, scope, audioElementMain};
    }
    void theSoundStandInAnswersAsAServerThatNeverCame()
    {
        QFETCH(AudioObjectID, object);
        QFETCH(AudioPropertyAddress, address);
        test::VirtualScheduler clock;
        // The socket path does not exist, so the connection cannot be made. The clock is not run
        // in this test, so what is compared is the answer each call returns at once.
        linux_backend::PulseAudioHardware absent(QByteArrayLiteral("unix:/nonexistent/quorvel-test"));
        const std::unique_ptr<AudioHardware> standIn = unavailable::audioHardware();

        // Each reader folds a result into a pair of status and value, so one comparison covers
        // both. The value has to match even when the status reports a failure.
        const auto size = [&](const AudioHardware& audio) { auto r = audio.propertyDataSize(object, address); return std::pair(r.status, r.value); };
        const auto uint32 = [&](const AudioHardware& audio) { auto r = audio.readUInt32(object, address); return std::pair(r.status, r.value); };
        const auto float32 = [&](const AudioHardware& audio) { auto r = audio.readFloat32(object, address); return std::pair(r.status, r.value); };
        const auto list = [&](const AudioHardware& audio) { auto r = audio.readObjectList(object, address); return std::pair(r.status, r.value); };
        const auto text = [&](const AudioHardware& audio) { auto r = audio.readText(object, address); return std::pair(r.status, r.value); };
        QCOMPARE(size(*standIn), size(absent));
        QCOMPARE(uint32(*standIn), uint32(absent));
        QCOMPARE(float32(*standIn), float32(absent));
        QCOMPARE(list(*standIn), list(absent));
        QCOMPARE(text(*standIn), text(absent));
        // The writes and the listener registration hand back a single result, which is compared
        // directly. The value written does not matter here, only that both sides answer it alike.
        QCOMPARE(standIn->writeUInt32(object, address, 16), absent.writeUInt32(object, address, 16));
        QCOMPARE(standIn->writeFloat32(object, address, 0.5f), absent.writeFloat32(object, address, 0.5f));
        const AudioListener listener = makeAudioListener([](AudioObjectID, const QList<AudioPropertyAddress>&) {});
        QCOMPARE(standIn->addPropertyListener(object, address, AudioDeliveryQueue::main, listener),
                 absent.addPropertyListener(object, address, AudioDeliveryQueue::main, listener));
    }

    // The services built on the stand-ins run as on a machine without the service: nothing to show,
    // one log line for a refused choice, and answers that come after the call, as the real ones do.
    void theServicesRunOnTheStandInsAsWithoutTheService()
    {
        // The clock and the backends come before the services, which look for them when they are
        // made or started.
        test::VirtualScheduler clock;
        auto* log = platform::install<SystemLog>(std::make_unique<test::CapturingLog>());
        platform::install<AudioHardware>(unavailable::audioHardware());
        platform::install<PowerSources>(unavailable::powerSources());
        platform::install<NetworkSession>(unavailable::networkSession());
        platform::install<LocationServices>(unavailable::locationServices());
        platform::install<CalendarStore>(unavailable::calendarStore());
        test::SimulatedHaptics haptics;

        AudioOutputController outputs(BackendReference<AudioHardware>(), haptics);
        outputs.start();
        VolumeMonitor volume;
        int volumeChanges = 0;
        // Counts the notices of a volume change; the test ends with the count still at zero.
        volume.onChange = [&](float, bool) { ++volumeChanges; };
        volume.start();
        BatteryMonitor battery;
        battery.start();
        CalendarModel calendar;
        calendar.start();
        WeatherProvider weather;
        weather.start();
        // Whatever the services asked for in start() is answered here. Checking earlier would only
        // show their initial state, not that they cope with the answers.
        clock.runUntilIdle();

        QVERIFY(outputs.devices().isEmpty());
        QCOMPARE(outputs.currentID(), std::nullopt);
        // The device is made up, as the list is empty. The switch must fail, leave the current
        // device unset and log its failure once.
        outputs.select({16, QStringLiteral("Speakers")});
        QCOMPARE(outputs.currentID(), std::nullopt);
        QCOMPARE(log->lines.filter(QStringLiteral("could not switch output to Speakers")).size(), 1);
        // The step starts from 0, the level the monitor reports when there is no volume to read.
        QCOMPARE(volume.step(0.1f).before, 0.0f);
        // Runs the clock again, so that a change notice queued by the step would be counted before
        // the check for zero.
        clock.runUntilIdle();
        QCOMPARE(volumeChanges, 0);
        QVERIFY(!battery.isPresent());
        QVERIFY(!calendar.isAuthorized());
        QVERIFY(calendar.upcoming().isEmpty());
        QCOMPARE(weather.current(), std::nullopt);
    }

    void theNetworkAndLocationStandInsAnswerAfterTheCall()
    {
        test::VirtualScheduler clock;
        const std::unique_ptr<NetworkSession> network = unavailable::networkSession();
        std::optional<NetworkReply> reply;
        // The callback stores the answer in reply, which stays empty until the callback runs. That
        // makes the moment of the answer visible.
        network->get(NetworkRequest{QUrl(QStringLiteral("https://example.test/")), {}}, nullptr,
                     [&](NetworkReply answer) { reply = std::move(answer); });
        // An answer given inside get() would already be here. Callers may not be ready for a
        // callback before the call returns, so it has to wait for the clock.
        QCOMPARE(reply, std::nullopt);
        clock.runUntilIdle();
        // The reply carries an error and no status code, as when no server was reached, and so
        // differs from an HTTP error reply.
        QVERIFY(reply && reply->error && !reply->statusCode);

        const std::unique_ptr<LocationManager> manager = unavailable::locationServices()->makeManager();
        QCOMPARE(manager->authorizationStatus(), LocationAuthorizationStatus::restricted);
        QSignalSpy failures(manager.get(), &LocationManager::didFailWithError);
        manager->requestLocation();
        // The failure follows the same rule as the network reply: none while requestLocation()
        // runs, and exactly one once the clock has run.
        QCOMPARE(failures.size(), 0);
        clock.runUntilIdle();
        QCOMPARE(failures.size(), 1);
    }
};

QUORVEL_TEST(UnavailableBackendsTest)
#include "tst_UnavailableBackends.moc"
