/*
 * Exercises the output controller against simulated audio hardware, haptics, log and clock. A test
 * arranges devices, creates a started controller, usually through make(), then changes the
 * hardware or calls select() and reads back the device list, the current id and the side effects.
 * What is set before the controller starts tests its first read; what is set afterwards tests how
 * it follows, refreshes or refuses a change.
 */
#include "services/AudioOutputController.h"

#include "support/CapturingLog.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedHaptics.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using platform::AudioDeliveryQueue;
using platform::AudioObjectID;
using Device = AudioOutputController::Device;
using Sim = test::SimulatedAudioHardware;

namespace {
constexpr AudioObjectID speakers = 40;
constexpr AudioObjectID microphone = 41;
constexpr AudioObjectID headphones = 42;

const Sim::Device builtInSpeakers{speakers, QStringLiteral("MacBook Pro Speakers")};
// The 0 leaves the microphone without output streams, so the controller must skip it although it
// has a name.
const Sim::Device usbMicrophone{microphone, QStringLiteral("USB Microphone"), 0};
const Sim::Device wiredHeadphones{headphones, QStringLiteral("External Headphones")};

// The controller works on this fixture's audio and haptics, so it must be destroyed first; tests
// declare it after the fixture, which gives that order. install() takes over the log, and the raw
// pointer is kept to read its lines.
struct Fixture {
    Fixture()
    {
        audio.setDevices({builtInSpeakers, usbMicrophone});
        audio.setDefaultOutputDevice(speakers);
    }

    test::VirtualScheduler clock;
    Sim audio;
    test::SimulatedHaptics haptics;
    test::CapturingLog* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());

    std::unique_ptr<AudioOutputController> make()
    {
        auto controller = std::make_unique<AudioOutputController>(audio, haptics);
        controller->start();
        return controller;
    }
};
} // namespace

class AudioOutputControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyNamedDevicesWithOutputStreamsAreListedInTheSystemsOrder()
    {
        Fixture f;
        // Device 50 has an empty name and 51 none at all. Both drop out along with the microphone,
        // leaving 40 and 42 in the hardware's order.
        f.audio.setDevices({builtInSpeakers, usbMicrophone, wiredHeadphones, {50, QString()}, {51, std::nullopt}});
        const auto controller = f.make();
        QCOMPARE(controller->devices(), (QList<Device>{{speakers, *builtInSpeakers.name},
                                                       {headphones, *wiredHeadphones.name}}));
        QCOMPARE(controller->currentID(), std::optional<AudioObjectID>(speakers));
        QCOMPARE(controller->current(), std::optional<Device>(Device{speakers, *builtInSpeakers.name}));
    }

    void nameIsAbsentWhenItCannotBeReadOrIsEmpty_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("named") << std::optional<QString>("Speakers") << false << std::optional<QString>("Speakers");
        // Empty text, no text and a failed read end in the same absent name, so a caller has one
        // case to handle.
        QTest::newRow("empty text") << std::optional<QString>(QString()) << false << std::optional<QString>();
        QTest::newRow("no text") << std::optional<QString>() << false << std::optional<QString>();
        QTest::newRow("read fails") << std::optional<QString>("Speakers") << true << std::optional<QString>();
    }

    void nameIsAbsentWhenItCannotBeReadOrIsEmpty()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, readFails);
        test::VirtualScheduler clock;
        Sim audio;
        audio.setDevices({{speakers, stored}});
        if (readFails)
            audio.failReads(speakers, Sim::nameAddress, platform::audioStatus::unknownProperty);
        QTEST(AudioOutputController::name(speakers, audio), "name");
    }

    void pluggingInHeadphonesIsFollowedWithoutBeingAsked()
    {
        Fixture f;
        const auto controller = f.make();
        QSignalSpy devicesSpy(controller.get(), &AudioOutputController::devicesChanged);
        QSignalSpy currentSpy(controller.get(), &AudioOutputController::currentIDChanged);

        f.audio.setDevices({builtInSpeakers, usbMicrophone, wiredHeadphones});
        f.audio.setDefaultOutputDevice(headphones);
        // No refresh() is called: the changes must arrive through the property listeners once the
        // clock has run its pending work.
        f.clock.runUntilIdle();
        QCOMPARE(controller->devices(), (QList<Device>{{speakers, *builtInSpeakers.name}, {headphones, *wiredHeadphones.name}}));
        QCOMPARE(controller->currentID(), std::optional<AudioObjectID>(headphones));
        QVERIFY(!devicesSpy.isEmpty());
        // Checks the last signal alone, so interim emissions are allowed.
        QCOMPARE(currentSpy.constLast().constFirst().value<std::optional<quint32>>(), std::optional<quint32>(headphones));
    }

    void unreadableSystemPropertiesGiveNothing()
    {
        Fixture f;
        f.audio.failReads(platform::audioSystemObject, Sim::defaultOutputAddress, platform::audioStatus::unknownProperty);
        auto controller = f.make();
        QVERIFY(!controller->currentID());
        QVERIFY(!controller->current());
        // The failed read of the default device must not spoil the list: the speakers remain and
        // the microphone is skipped, which makes one.
        QCOMPARE(controller->devices().size(), 1);

        f.audio.failReads(platform::audioSystemObject, Sim::deviceListAddress, platform::audioStatus::unknownProperty);
        // A failing list read has to empty the list rather than keep the devices read earlier.
        controller->refresh();
        QVERIFY(controller->devices().isEmpty());
    }

    void aDefaultDeviceThatIsNotListedIsNoCurrentDevice()
    {
        Fixture f;
        f.audio.setDefaultOutputDevice(microphone);
        const auto controller = f.make();
        // The id is reported as the system gives it, 41, while current() finds no listed device
        // for it. A present id is therefore no proof of a present device.
        QCOMPARE(controller->currentID(), std::optional<AudioObjectID>(microphone));
        QVERIFY(!controller->current());
    }

    void selectingMakesTheDeviceTheDefaultAtOnce()
    {
        Fixture f;
        f.audio.setDevices({builtInSpeakers, wiredHeadphones});
        const auto controller = f.make();
        controller->select({headphones, *wiredHeadphones.name});
        // The clock has not been run since the call, so select() must not leave the new id waiting
        // for pending work.
        QCOMPARE(controller->currentID(), std::optional<AudioObjectID>(headphones));
        QCOMPARE(f.audio.defaultOutputDevice(), headphones);
        QCOMPARE(f.haptics.performed, (QList<test::SimulatedHaptics::Perform>{
                                          {platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted}}));
        QVERIFY(f.log->lines.isEmpty());
    }

    void selectingAVanishedDeviceIsLoggedAndChangesNothing()
    {
        Fixture f;
        f.audio.setDevices({builtInSpeakers, wiredHeadphones});
        const auto controller = f.make();
        // The headphones go after the controller has started, so select() gets an id the hardware
        // no longer has. The switch fails with one log line and no haptic tap, and the speakers
        // stay current.
        f.audio.setDevices({builtInSpeakers});
        controller->select({headphones, *wiredHeadphones.name});
        QCOMPARE(f.log->lines, QStringList{"Quorvel: could not switch output to External Headphones (status 560947818)."});
        QCOMPARE(controller->currentID(), std::optional<AudioObjectID>(speakers));
        QCOMPARE(f.audio.defaultOutputDevice(), speakers);
        QVERIFY(f.haptics.performed.isEmpty());
    }

    void releasingTheControllerRemovesExactlyItsListeners()
    {
        Fixture f;
        auto foreign = platform::makeAudioListener([](AudioObjectID, const QList<platform::AudioPropertyAddress>&) {});
        f.audio.addPropertyListener(platform::audioSystemObject, Sim::defaultOutputAddress, AudioDeliveryQueue::main, foreign);
        auto controller = f.make();
        // Two listeners share the default-output address, the foreign one and the controller's
        // own. Removing by address alone would take both, so the check after the reset compares
        // the survivor with the foreign listener itself.
        QCOMPARE(f.audio.listenerCount(platform::audioSystemObject, Sim::defaultOutputAddress), 2);
        QCOMPARE(f.audio.listenerCount(platform::audioSystemObject, Sim::deviceListAddress), 1);

        controller.reset();
        QCOMPARE(f.audio.listeners().size(), 1);
        QCOMPARE(f.audio.listeners().constFirst().listener, foreign);
    }
};

QUORVEL_TEST(AudioOutputControllerTest)
#include "tst_AudioOutputController.moc"
