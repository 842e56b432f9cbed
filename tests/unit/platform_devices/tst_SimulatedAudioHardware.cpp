/*
 * Exercises the simulated sound system the way services use it: add a listener for one property of
 * one object, change the property, then let the scheduler deliver the firing. Changes only queue
 * firings; the main queue is run with runUntilIdle and the utility queue with drainBackground, so
 * a test that forgets to run them sees nothing. Reads, writes and size queries answer at once with
 * a status, and the tests for those alone need no scheduler.
 */
#include "support/SimulatedAudioHardware.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;
using platform::AudioDeliveryQueue;
using platform::AudioObjectID;
using Sim = test::SimulatedAudioHardware;
namespace audioStatus = platform::audioStatus;

namespace {
constexpr AudioObjectID speakers = 40;
constexpr AudioObjectID headphones = 41;

// Counts the firings of one listener and what they named.
struct Recorder {
    QList<AudioObjectID> objects;
    // The block captures this, so a Recorder has to stay where it was made: a copy's block would
    // still append to the first one's list. Each Recorder makes a block of its own, which is also
    // what tells two listeners apart.
    platform::AudioListener block = platform::makeAudioListener(
        [this](AudioObjectID object, const QList<platform::AudioPropertyAddress>&) { objects.append(object); });
};

// Tests build on these starting values: 0.5 is the speakers' volume that counts as unchanged
// later, and neither device is muted. The default is set after the list so that it names a device
// already present.
void addTwoDevices(Sim& audio)
{
    audio.setDevices({{speakers, QStringLiteral("Speakers"), 1, 0.5f, false}, {headphones, QStringLiteral("Headphones"), 1, 0.25f, false}});
    audio.setDefaultOutputDevice(speakers);
}
} // namespace

// Services remove listeners by handing back the very block they added and rely on firings that follow
// real changes, on the queue they asked for.
class SimulatedAudioHardwareTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aListenerIsRemovedOnlyByTheVeryBlockThatWasAdded()
    {
        test::VirtualScheduler clock;
        Sim audio;
        addTwoDevices(audio);
        Recorder added;
        // Made the same way as the first recorder, so only the identity of its block differs.
        Recorder lookalike;
        QCOMPARE(audio.addPropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::main, added.block), audioStatus::noError);

        // Each of the three removals gets one part wrong: the block, then the property, then the
        // queue. All are refused, and the single firing below shows that the listener was left in
        // place. A service therefore has to keep all the values it registered with.
        QVERIFY(audio.removePropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::main, lookalike.block) != audioStatus::noError);
        QVERIFY(audio.removePropertyListener(speakers, Sim::muteAddress, AudioDeliveryQueue::main, added.block) != audioStatus::noError);
        QVERIFY(audio.removePropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::utility, added.block) != audioStatus::noError);
        audio.setVolume(speakers, 0.75f);
        clock.runUntilIdle();
        QCOMPARE(added.objects, QList<AudioObjectID>{speakers});

        QCOMPARE(audio.removePropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::main, added.block), audioStatus::noError);
        QCOMPARE(audio.listenerCount(speakers, Sim::volumeAddress), 0);
        audio.setVolume(speakers, 0.1f);
        clock.runUntilIdle();
        // Still the one entry from the first change; setting 0.1 added none.
        QCOMPARE(added.objects, QList<AudioObjectID>{speakers});
    }

    void aFiringStillQueuedWhenItsListenerIsRemovedIsDropped()
    {
        test::VirtualScheduler clock;
        Sim audio;
        addTwoDevices(audio);
        Recorder recorder;
        audio.addPropertyListener(speakers, Sim::muteAddress, AudioDeliveryQueue::main, recorder.block);
        audio.setMuted(speakers, true);
        // Comes between the change and its delivery: setMuted has queued a firing, but the clock
        // has not run yet. Removal has to cancel that firing too, so that an owner can go away
        // right after removing its listener.
        audio.removePropertyListener(speakers, Sim::muteAddress, AudioDeliveryQueue::main, recorder.block);
        clock.runUntilIdle();
        QVERIFY(recorder.objects.isEmpty());
    }

    void listenersFireAfterARealChangeOnTheirOwnQueue()
    {
        test::VirtualScheduler clock;
        Sim audio;
        addTwoDevices(audio);
        Recorder onMain;
        Recorder onUtility;
        audio.addPropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::main, onMain.block);
        // The default output is a property of the system object, not of a device, so that is where
        // the listener goes and what its firing names, even when the new default is the
        // headphones.
        audio.addPropertyListener(platform::audioSystemObject, Sim::defaultOutputAddress, AudioDeliveryQueue::utility, onUtility.block);

        audio.setVolume(speakers, 0.5f);          // unchanged
        audio.setDefaultOutputDevice(speakers);   // unchanged
        // Writing the present value succeeds, so noError does not promise a firing. A service that
        // waits for one after each write could wait forever.
        QCOMPARE(audio.writeFloat32(speakers, Sim::volumeAddress, 0.5f), audioStatus::noError); // the same value again
        clock.drainBackground();
        QVERIFY(onMain.objects.isEmpty());
        QVERIFY(onUtility.objects.isEmpty());

        QCOMPARE(audio.writeFloat32(speakers, Sim::volumeAddress, 0.8f), audioStatus::noError);
        audio.setDefaultOutputDevice(headphones);
        QVERIFY(onMain.objects.isEmpty()); // never inside the call
        // Runs the main queue only. The utility listener stays silent until drainBackground,
        // although its change was made before this call.
        clock.runUntilIdle();
        // Exactly one entry, so the unchanged settings further up left nothing behind in the queue
        // either.
        QCOMPARE(onMain.objects, QList<AudioObjectID>{speakers});
        QVERIFY(onUtility.objects.isEmpty());
        clock.drainBackground();
        QCOMPARE(onUtility.objects, QList<AudioObjectID>{platform::audioSystemObject});
        QCOMPARE(audio.readFloat32(speakers, Sim::volumeAddress).value, 0.8f);
    }

    void readsAnswerLikeTheSoundSystem_data()
    {
        QTest::addColumn<AudioObjectID>("object");
        // Selector and status travel through the table as plain ints; the test casts the selector
        // back to build the address.
        QTest::addColumn<int>("selector");
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<int>("status");
        const int volume = int(platform::AudioSelector::virtualMainVolume);
        QTest::newRow("readable") << speakers << volume << false << int(audioStatus::noError);
        // A known device that lacks the property gives a different status from a device that is
        // not in the list, so a caller can tell "no volume control" from "device gone".
        QTest::newRow("device without a volume") << headphones << volume << false << int(audioStatus::unknownProperty);
        QTest::newRow("unknown device") << AudioObjectID(99) << volume << false << int(audioStatus::badObject);
        QTest::newRow("failing read") << speakers << volume << true << int(audioStatus::illegalOperation);
        // Mute exists on the speakers but is not stored as a float, so reading it as one fails on
        // the size instead of converting the value.
        QTest::newRow("value of another type") << speakers << int(platform::AudioSelector::mute) << false << int(audioStatus::badPropertySize);
    }
    void readsAnswerLikeTheSoundSystem()
    {
        QFETCH(AudioObjectID, object);
        QFETCH(int, selector);
        QFETCH(bool, failRead);
        QFETCH(int, status);
        Sim audio;
        // Built here rather than with addTwoDevices because the headphones must have no volume at
        // all, which is not the same as a volume of 0.
        audio.setDevices({{speakers, QStringLiteral("Speakers"), 1, 0.5f, false}, {headphones, QStringLiteral("Headphones"), 1, std::nullopt, false}});
        const platform::AudioPropertyAddress address{platform::AudioSelector(selector), platform::AudioScope::output};
        if (failRead)
            audio.failReads(object, address, audioStatus::illegalOperation);
        QCOMPARE(audio.readFloat32(object, address).status, status);
    }

    void aVanishedDeviceCannotBecomeTheDefaultOutput()
    {
        test::VirtualScheduler clock;
        Sim audio;
        addTwoDevices(audio);
        Recorder list;
        audio.addPropertyListener(platform::audioSystemObject, Sim::deviceListAddress, AudioDeliveryQueue::main, list.block);
        // The new list replaces the old one, so leaving out the headphones is how they vanish.
        // That is one change of the device list and gives one firing.
        audio.setDevices({{speakers, QStringLiteral("Speakers")}});
        clock.runUntilIdle();
        QCOMPARE(list.objects, QList<AudioObjectID>{platform::audioSystemObject});
        QCOMPARE(audio.readText(headphones, Sim::nameAddress).status, audioStatus::badObject);

        const platform::AudioStatus status = audio.writeUInt32(platform::audioSystemObject, Sim::defaultOutputAddress, headphones);
        QCOMPARE(status, audioStatus::badObject);
        QCOMPARE(audio.defaultOutputDevice(), speakers);
        // Refused writes are recorded as well, together with their status, so a test can see what
        // a service tried and not only what took effect.
        QCOMPARE(audio.writes.constLast().status, audioStatus::badObject);
    }

    void sizesFollowTheStoredValues()
    {
        Sim audio;
        // The third value is the number of output streams; with 0 the microphone has no output
        // side.
        audio.setDevices({{speakers, QStringLiteral("Speakers"), 2}, {headphones, QStringLiteral("Mic"), 0}});
        // Sizes are in bytes, at 4 for each id: two devices give 8, two streams give 8, and no
        // streams give 0. Callers can divide by 4 to get a count.
        QCOMPARE(audio.propertyDataSize(platform::audioSystemObject, Sim::deviceListAddress).value, 8u);
        QCOMPARE(audio.propertyDataSize(speakers, Sim::outputStreamsAddress).value, 8u);
        QCOMPARE(audio.propertyDataSize(headphones, Sim::outputStreamsAddress).value, 0u);
        QCOMPARE(audio.propertyDataSize(speakers, Sim::nameAddress).value, 8u);
    }
};

QUORVEL_TEST(SimulatedAudioHardwareTest)
#include "tst_SimulatedAudioHardware.moc"
