/*
 * Checks VolumeMonitor, which listens to the default output device, reports volume and mute
 * changes made elsewhere, and carries out volume steps and mute toggles. It keeps one listener for
 * the choice of default device and further ones for volume and mute on that device, and moves the
 * latter when the default changes. Hardware changes arrive once the scheduler runs, while step()
 * and toggleMute() act within the call. The tests also check that values which cannot be read or
 * are out of range still give a level between 0 and 1.
 */
#include "services/VolumeMonitor.h"

#include "support/SimulatedAudioHardware.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <cmath>

using namespace quorvel;
using platform::AudioDeliveryQueue;
using platform::AudioObjectID;
using Sim = test::SimulatedAudioHardware;

namespace {
constexpr AudioObjectID speakers = 40;
constexpr AudioObjectID headphones = 41;

// The comparison operator and the toString() below let QCOMPARE compare reports and print both
// sides when they differ.
struct Report {
    float volume;
    bool muted;
    bool operator==(const Report&) const = default;
};

char* toString(const Report& report)
{
    // Qt Test frees the returned text with delete[], so it has to be a copy made by qstrdup and
    // not a pointer into the temporary byte array.
    return qstrdup(QStringLiteral("(%1, %2)").arg(report.volume).arg(report.muted ? "muted" : "unmuted").toUtf8().constData());
}

// A sound system with speakers (the default output, at half volume) and headphones, and a monitor
// on it that records what it reports.
struct Fixture {
    // The monitor comes after the sound system it is built on, so it is destroyed first. It is
    // built before the constructor body sets up the devices, which does no harm as it reads them
    // only from start() on.
    test::VirtualScheduler clock;
    Sim audio;
    VolumeMonitor monitor{audio};
    QList<Report> reports;

    Fixture()
    {
        // After id and name come the number of output streams, the volume and the mute state.
        audio.setDevices({{speakers, QStringLiteral("Speakers"), 1, 0.5f, false}, {headphones, QStringLiteral("Headphones"), 1, 0.25f, false}});
        audio.setDefaultOutputDevice(speakers);
        monitor.onChange = [this](float volume, bool muted) { reports.append({volume, muted}); };
    }

    // Someone else's listener on the same properties, which the monitor must leave alone.
    platform::AudioListener addForeignListeners()
    {
        auto foreign = platform::makeAudioListener([](AudioObjectID, const QList<platform::AudioPropertyAddress>&) {});
        // The same listener goes on all three properties, so a test can recognise it by identity
        // wherever it is left.
        audio.addPropertyListener(platform::audioSystemObject, Sim::defaultOutputAddress, AudioDeliveryQueue::main, foreign);
        audio.addPropertyListener(speakers, Sim::volumeAddress, AudioDeliveryQueue::main, foreign);
        audio.addPropertyListener(speakers, Sim::muteAddress, AudioDeliveryQueue::main, foreign);
        return foreign;
    }

    // Returns the listeners in the order of registration, repeats included, so a test can compare
    // the whole set in one go.
    QList<platform::AudioListener> listenerBlocks() const
    {
        QList<platform::AudioListener> blocks;
        for (const Sim::Registration& registration : audio.listeners())
            blocks.append(registration.listener);
        return blocks;
    }
};
} // namespace

class VolumeMonitorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stopRemovesExactlyTheBlocksStartAdded()
    {
        Fixture f;
        const platform::AudioListener foreign = f.addForeignListeners();

        f.monitor.start();
        // The second start() must add nothing. Each count below is two, the foreign listener and
        // one of the monitor's own.
        f.monitor.start();
        QCOMPARE(f.audio.listenerCount(platform::audioSystemObject, Sim::defaultOutputAddress), 2);
        QCOMPARE(f.audio.listenerCount(speakers, Sim::volumeAddress), 2);
        QCOMPARE(f.audio.listenerCount(speakers, Sim::muteAddress), 2);

        f.monitor.stop();
        // A second stop() must not remove anything further, so the three foreign registrations are
        // all that is left.
        f.monitor.stop();
        QCOMPARE(f.listenerBlocks(), (QList<platform::AudioListener>{foreign, foreign, foreign}));
        QVERIFY(!f.monitor.isRunning());
    }

    void theFirstValuesAreTakenSilentlyAndLaterChangesReported()
    {
        Fixture f;
        f.monitor.start();
        // Runs whatever start() has queued. The first values only serve as the reference and are
        // not passed to onChange.
        f.clock.runUntilIdle();
        QVERIFY(f.reports.isEmpty());

        f.audio.setVolume(speakers, 0.7f);
        // Each change is delivered before the next one is made, so each gives a report of its own.
        // The second repeats the volume of 0.7 because a report always carries both values.
        f.clock.runUntilIdle();
        f.audio.setMuted(speakers, true);
        f.clock.runUntilIdle();
        QCOMPARE(f.reports, (QList<Report>{{0.7f, false}, {0.7f, true}}));
    }

    void anotherDefaultDeviceIsFollowedSilentlyUntilItChanges()
    {
        Fixture f;
        f.monitor.start();
        f.audio.setDefaultOutputDevice(headphones);
        f.clock.runUntilIdle();
        QVERIFY(f.reports.isEmpty());
        // The listeners on the old device must be gone, or changes there would still be reported
        // as if they concerned the current output.
        QCOMPARE(f.audio.listenerCount(speakers, Sim::volumeAddress), 0);
        QCOMPARE(f.audio.listenerCount(speakers, Sim::muteAddress), 0);

        // A change on the device that is no longer the default must be ignored. Only the one on
        // the headphones is reported.
        f.audio.setVolume(speakers, 0.9f);
        f.audio.setVolume(headphones, 0.3f);
        f.clock.runUntilIdle();
        QCOMPARE(f.reports, (QList<Report>{{0.3f, false}}));
        QCOMPARE(f.monitor.step(0.0625f).before, 0.3f);
    }

    void withoutADefaultDeviceItWaitsForOne()
    {
        Fixture f;
        f.audio.setDefaultOutputDevice(platform::audioObjectUnknown);
        f.monitor.start();
        QCOMPARE(f.audio.listenerCount(speakers, Sim::volumeAddress), 0);
        // With no device to read, the step counts from 0 and still returns a result, 0 to 0.0625.
        QCOMPARE(f.monitor.step(0.0625f), (VolumeMonitor::Step{0.0f, 0.0625f}));

        // The listener for the default device is in place even without a device, so the headphones
        // are picked up when they appear. Their first values, 0.25 and unmuted, are taken
        // silently, and only the mute that follows is reported.
        f.audio.setDefaultOutputDevice(headphones);
        f.clock.runUntilIdle();
        f.audio.setMuted(headphones, true);
        f.clock.runUntilIdle();
        QCOMPARE(f.reports, (QList<Report>{{0.25f, true}}));
    }

    void aRestartReportsTheCurrentValuesAtOnce()
    {
        Fixture f;
        f.monitor.start();
        f.clock.runUntilIdle();
        f.monitor.stop();
        // Changed while nobody listens, so nothing is reported until the restart.
        f.audio.setVolume(speakers, 0.2f);
        f.clock.runUntilIdle();
        QVERIFY(f.reports.isEmpty());

        f.monitor.start();
        // Checked before the clock runs, so this report is made within start() itself, unlike the
        // very first start, which stays silent. Running the clock afterwards must not report it a
        // second time.
        QCOMPARE(f.reports, (QList<Report>{{0.2f, false}}));
        f.clock.runUntilIdle();
        QCOMPARE(f.reports.size(), 1);
    }

    void stepLimitsTheLevelAndUnmutesOnlyUpwards_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<float>("delta");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        QTest::addColumn<bool>("mutedAfter");

        // Already at the top, so the level stays at 1.0, but the step up still unmutes.
        QTest::newRow("full volume, up") << 1.0f << false << true << 0.0625f << 1.0f << 1.0f << false;
        QTest::newRow("nearly silent, down") << 0.03f << false << false << -0.0625f << 0.03f << 0.0f << false;
        QTest::newRow("muted, fine step up") << 0.5f << false << true << 0.015625f << 0.5f << 0.515625f << false;
        // A step down changes the level from 0.5 to 0.484375 and leaves the mute in place.
        QTest::newRow("muted, fine step down") << 0.5f << false << true << -0.015625f << 0.5f << 0.484375f << true;
        // A volume that cannot be read counts as 0, so the step ends at 0.0625 although the device
        // is at 0.8.
        QTest::newRow("volume unreadable, up") << 0.8f << true << false << 0.0625f << 0.0f << 0.0625f << false;
        QTest::newRow("volume not a number, up") << float(std::nan("")) << false << false << 0.0625f << 0.0f << 0.0625f << false;
        // The level is limited before the step is applied: 1.4 becomes 1.0 and then 0.9375, where
        // limiting only the result would give 1.0.
        QTest::newRow("volume above 1, down") << 1.4f << false << false << -0.0625f << 1.0f << 0.9375f << false;
        // Adding something that is not a number gives no number either, and that is limited to 0.0
        // and not written as it is.
        QTest::newRow("step not a number") << 0.5f << false << false << float(std::nan("")) << 0.5f << 0.0f << false;
    }

    void stepLimitsTheLevelAndUnmutesOnlyUpwards()
    {
        QFETCH(float, volume);
        QFETCH(bool, unreadable);
        QFETCH(bool, muted);
        QFETCH(float, delta);
        Fixture f;
        f.audio.setVolume(speakers, volume);
        f.audio.setMuted(speakers, muted);
        // Only reading fails. Writing still works, so the new level reaches the device even then.
        if (unreadable)
            f.audio.failReads(speakers, Sim::volumeAddress, platform::audioStatus::unknownProperty);
        f.monitor.start();

        const VolumeMonitor::Step step = f.monitor.step(delta);
        QTEST(step.before, "before");
        QTEST(step.after, "after");
        QTEST(*f.audio.muted(speakers), "mutedAfter");
        // Reads the value sent to the hardware, not just the one returned. Asking for a float
        // requires the volume to be the last thing written, so any unmuting has to come before it.
        QTEST(std::get<float>(f.audio.writes.constLast().value), "after");
    }

    void toggleMuteFlipsTheStateAndTellsTheVolume()
    {
        Fixture f;
        f.audio.setVolume(speakers, 0.4f);
        f.monitor.start();
        // The result holds the new mute state and the volume, which stays at 0.4 in both
        // directions.
        QCOMPARE(f.monitor.toggleMute(), (VolumeMonitor::MuteToggle{true, 0.4f}));
        QCOMPARE(f.audio.muted(speakers), std::optional<bool>(true));
        QCOMPARE(f.monitor.toggleMute(), (VolumeMonitor::MuteToggle{false, 0.4f}));
        QCOMPARE(f.audio.muted(speakers), std::optional<bool>(false));
    }

    void aMuteThatCannotBeReadCountsAsUnmuted()
    {
        Fixture f;
        // The device really is muted, but the read fails and counts as unmuted, so the toggle ends
        // in muted and not in unmuted.
        f.audio.setMuted(speakers, true);
        f.audio.failReads(speakers, Sim::muteAddress, platform::audioStatus::unknownProperty);
        f.monitor.start();
        QCOMPARE(f.monitor.toggleMute().muted, true);
    }
};

QUORVEL_TEST(VolumeMonitorTest)
#include "tst_VolumeMonitor.moc"
