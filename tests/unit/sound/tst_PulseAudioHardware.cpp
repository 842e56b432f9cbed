/*
 * Runs PulseAudioHardware against a real PulseAudio server started for each test, and checks both
 * directions: writes through the backend are confirmed with pactl, and changes made with pactl
 * must come back as property values and listener calls. Two kinds of time are involved. Socket
 * traffic takes real time and is handled by the Qt event loop, while deferred work and reconnect
 * delays sit on a virtual clock, so a test has to drive both, usually through pump(). The second
 * class uses an address where no server exists and watches the retries.
 */
#include "platform/Platform.h"
#include "platform/linux/PulseAudioHardware.h"
#include "services/AudioOutputController.h"
#include "services/AudioOutputDetector.h"
#include "services/VolumeMonitor.h"
#include "support/PulseServer.h"
#include "support/SimulatedHaptics.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace quorvel;
using namespace quorvel::platform;
using linux_backend::PulseAudioHardware;

namespace {

const AudioPropertyAddress kDevices{AudioSelector::devices};
const AudioPropertyAddress kDefaultOutput{AudioSelector::defaultOutputDevice};
const AudioPropertyAddress kName{AudioSelector::name};
// Volume and mute are addressed in the output scope. Asking for the volume in the global scope is
// answered with unknownProperty, as one of the status rows checks.
const AudioPropertyAddress kVolume{AudioSelector::virtualMainVolume, AudioScope::output};
const AudioPropertyAddress kMute{AudioSelector::mute, AudioScope::output};
const AudioPropertyAddress kOutputStreams{AudioSelector::streams, AudioScope::output};

// The percentage pactl shows for the sink's first channel.
int percentOf(const test::PulseServer& server, const QString& sink)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)%")).match(server.pactl({"get-sink-volume", sink}));
    // Output without a percentage gives -1, which cannot be mistaken for a volume of 0.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

bool mutedOnServer(const test::PulseServer& server, const QString& sink)
{
    return server.pactl({"get-sink-mute", sink}).contains("yes");
}

QString defaultOnServer(const test::PulseServer& server)
{
    // pactl ends the name with a newline, which would spoil the comparison with a plain sink name.
    return server.pactl({"get-default-sink"}).trimmed();
}

} // namespace

class PulseAudioHardwareTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::VirtualScheduler> clock;
    std::unique_ptr<test::PulseServer> server;
    std::unique_ptr<PulseAudioHardware> audio;

    // One turn of everything the backend waits on: the socket, then the deferred work on the clock.
    bool pump()
    {
        QCoreApplication::processEvents();
        clock->runUntilIdle();
        return true;
    }

    // Takes the name the backend reports, such as "First", not the sink name "first" that pactl
    // commands use. The result is audioObjectUnknown when no device matches, for instance while
    // disconnected.
    AudioObjectID deviceNamed(const QString& name)
    {
        for (AudioObjectID id : audio->readObjectList(audioSystemObject, kDevices).value)
            if (audio->readText(id, kName).value == name)
                return id;
        return audioObjectUnknown;
    }

    QList<AudioObjectID> devices() { return audio->readObjectList(audioSystemObject, kDevices).value; }
    AudioObjectID defaultOutput() { return audio->readUInt32(audioSystemObject, kDefaultOutput).value; }

private Q_SLOTS:
    void init()
    {
        clock = std::make_unique<test::VirtualScheduler>();
        server = std::make_unique<test::PulseServer>();
        if (!server->isRunning())
            QSKIP("pulseaudio could not be started");
        // Set before the backend connects, so its first picture of the server already holds 0.5.
        // The second sink is left at 100 percent.
        QVERIFY(server->run({"set-sink-volume", "first", "50%"}));
        audio = std::make_unique<PulseAudioHardware>(server->address());
        audio->start();
        // The QTRY macros evaluate their expression again on each retry, so a pump() before the
        // comma drives the backend once per attempt. The inner parentheses keep the comma from
        // splitting the macro's arguments. Tests may rely on both sinks and a default output being
        // known from here on.
        QTRY_VERIFY((pump(), devices().size() == 2 && defaultOutput() != audioObjectUnknown));
    }

    void cleanup()
    {
        // The backend goes first, while the server and the clock it works with still exist.
        // Clearing all three also means that init() never constructs a new clock while the
        // previous one is alive.
        audio.reset();
        server.reset();
        clock.reset();
    }

    void sinksAreTheOutputDevicesWithTheServersDefault()
    {
        const AudioObjectID first = deviceNamed("First");
        const AudioObjectID second = deviceNamed("Second");
        QVERIFY(first != audioObjectUnknown && second != audioObjectUnknown && first != second);
        QCOMPARE(devices(), (QList<AudioObjectID>{first, second}));
        QCOMPARE(defaultOutput(), first);
        // Sizes are in bytes at four per object id: two devices make 8, and the single output
        // stream of a sink makes 4.
        QCOMPARE(audio->propertyDataSize(audioSystemObject, kDevices).value, 8u);
        QCOMPARE(audio->propertyDataSize(second, kOutputStreams).value, 4u);
        QCOMPARE(audio->readFloat32(first, kVolume).value, 0.5f);
        QCOMPARE(audio->readUInt32(first, kMute).value, 0u);

        test::SimulatedHaptics haptics;
        AudioOutputController controller(*audio, haptics);
        controller.start();
        // There is no pump() after start(), so the controller must take the list and the current
        // device at once from what the backend already knows.
        QCOMPARE(controller.devices(), (QList<AudioOutputController::Device>{{first, "First"}, {second, "Second"}}));
        QCOMPARE(controller.currentID(), std::optional<AudioObjectID>(first));
    }

    void wrongObjectsAndTypesAnswerWithAStatus_data()
    {
        // The number selects the case in the switch of the test below; rows and cases have to be
        // kept in step.
        QTest::addColumn<int>("call");
        QTest::addColumn<bool>("knownDevice");
        QTest::addColumn<AudioStatus>("status");
        QTest::newRow("volume of an unknown device") << 0 << false << audioStatus::badObject;
        // The object addressed is the valid system object; it is the device id being written that
        // is unknown and causes badObject.
        QTest::newRow("default output set to an unknown device") << 1 << false << audioStatus::badObject;
        // A float and a 32-bit number have the same width, so this status has to come from the
        // type of the property rather than from a byte count. The next row checks the same for
        // writing.
        QTest::newRow("mute read as a float") << 2 << true << audioStatus::badPropertySize;
        QTest::newRow("volume written as a number") << 3 << true << audioStatus::badPropertySize;
        QTest::newRow("volume in the global scope") << 4 << true << audioStatus::unknownProperty;
        QTest::newRow("a listener on an unknown device") << 5 << false << audioStatus::badObject;
    }

    void wrongObjectsAndTypesAnswerWithAStatus()
    {
        QFETCH(int, call);
        QFETCH(bool, knownDevice);
        QFETCH(AudioStatus, status);
        const AudioObjectID device = knownDevice ? deviceNamed("First") : 9999;
        const AudioListener listener = makeAudioListener([](AudioObjectID, const QList<AudioPropertyAddress>&) {});
        // No row expects noError, so a call number without a matching case fails instead of
        // passing unnoticed.
        AudioStatus answered = audioStatus::noError;
        switch (call) {
        case 0: answered = audio->readFloat32(device, kVolume).status; break;
        case 1: answered = audio->writeUInt32(audioSystemObject, kDefaultOutput, device); break;
        case 2: answered = audio->readFloat32(device, kMute).status; break;
        case 3: answered = audio->writeUInt32(device, kVolume, 1); break;
        case 4: answered = audio->readFloat32(device, AudioPropertyAddress{AudioSelector::virtualMainVolume}).status; break;
        case 5: answered = audio->addPropertyListener(device, kVolume, AudioDeliveryQueue::main, listener); break;
        }
        QCOMPARE(answered, status);
        // Asked from the server itself: none of the refused calls, above all the attempt to set an
        // unknown default, may have changed it.
        QCOMPARE(defaultOnServer(*server), QStringLiteral("first"));
    }

    void volumeAndMuteKeysReachTheServer()
    {
        VolumeMonitor monitor(*audio);
        monitor.start();
        pump();

        // One step is 1/16 = 0.0625, so 0.5 becomes 0.5625. These values are exact in binary,
        // which allows comparing them without a tolerance; pactl shows the result as 56 percent.
        const VolumeMonitor::Step up = monitor.step(1.0f / 16);
        QCOMPARE(up.before, 0.5f);
        QCOMPARE(up.after, 0.5625f);
        // The cache answers at once, before the server has replied.
        QCOMPARE(audio->readFloat32(deviceNamed("First"), kVolume).value, 0.5625f);
        QTRY_COMPARE((pump(), percentOf(*server, "first")), 56);

        const VolumeMonitor::MuteToggle muted = monitor.toggleMute();
        QVERIFY(muted.muted);
        QTRY_VERIFY((pump(), mutedOnServer(*server, "first")));
        // The step and the mute must act on the default output alone, so the second sink keeps its
        // initial 100 percent and stays audible.
        QCOMPARE(percentOf(*server, "second"), 100);
        QVERIFY(!mutedOnServer(*server, "second"));
    }

    void aWriteFromAnotherThreadIsSentFromTheMainThread()
    {
        const AudioObjectID first = deviceNamed("First");
        // Starts as a failure, so a write that never ran would be noticed. Reading it after wait()
        // is sound, because the writer has finished by then.
        AudioStatus status = audioStatus::badObject;
        std::unique_ptr<QThread> writer(QThread::create([&] { status = audio->writeFloat32(first, kVolume, 0.7f); }));
        writer->start();
        // The main thread is blocked here and pumps nothing, so the write must return without
        // waiting for it. The value is readable straight away, but reaches the server only through
        // the pump() calls below.
        QVERIFY(writer->wait(5000));

        QCOMPARE(status, audioStatus::noError);
        QCOMPARE(audio->readFloat32(first, kVolume).value, 0.7f);
        QTRY_COMPARE((pump(), percentOf(*server, "first")), 70);
    }

    void ownWritesAreReportedOnceAndNotBouncedBack()
    {
        const AudioObjectID first = deviceNamed("First");
        QList<float> heard;
        const AudioListener listener = makeAudioListener([&](AudioObjectID, const QList<AudioPropertyAddress>&) {
            // Reads the value at the time of the call, not at the time of the write. All three
            // writes are done before the first pump(), so each notice sees the final 0.65.
            heard << audio->readFloat32(first, kVolume).value;
        });
        QCOMPARE(audio->addPropertyListener(first, kVolume, AudioDeliveryQueue::main, listener), audioStatus::noError);

        for (float level : {0.55f, 0.6f, 0.65f})
            QCOMPARE(audio->writeFloat32(first, kVolume, level), audioStatus::noError);
        // Writing the value already in place succeeds but must not produce a fourth notice.
        QCOMPARE(audio->writeFloat32(first, kVolume, 0.65f), audioStatus::noError);
        QTRY_COMPARE((pump(), percentOf(*server, "first")), 65);
        // A round trip through the server after the last reply: anything bounced back would be here by now.
        QVERIFY(server->run({"info"}));
        // Twenty turns of 5 ms give the socket about 100 ms of real time; running the virtual
        // clock alone would not let late server events arrive.
        for (int turn = 0; turn < 20; ++turn) {
            QTest::qWait(5);
            pump();
        }
        QCOMPARE(heard, (QList<float>{0.65f, 0.65f, 0.65f}));
        QCOMPARE(audio->readFloat32(first, kVolume).value, 0.65f);
    }

    void changesMadeWithPactlArriveAsListenerCalls_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("selector");
        QTest::newRow("volume") << QStringList{"set-sink-volume", "first", "30%"} << "First" << int(AudioSelector::virtualMainVolume);
        QTest::newRow("mute") << QStringList{"set-sink-mute", "first", "1"} << "First" << int(AudioSelector::mute);
        QTest::newRow("default output") << QStringList{"set-default-sink", "second"} << "" << int(AudioSelector::defaultOutputDevice);
        QTest::newRow("a sink added") << QStringList{"load-module", "module-null-sink", "sink_name=third"} << "" << int(AudioSelector::devices);
    }

    void changesMadeWithPactlArriveAsListenerCalls()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, device);
        QFETCH(int, selector);
        // With an empty device name the listener goes on the system object in the global scope,
        // otherwise on the named device in the output scope.
        const AudioObjectID object = device.isEmpty() ? audioSystemObject : deviceNamed(device);
        const AudioPropertyAddress address{AudioSelector(selector),
                                           device.isEmpty() ? AudioScope::global : AudioScope::output};
        int calls = 0;
        const AudioListener listener = makeAudioListener([&](AudioObjectID changed, const QList<AudioPropertyAddress>& addresses) {
            // A failing comparison returns from the lambda before the counter is raised, so a
            // notice for the wrong object or address cannot be counted as the expected one.
            QCOMPARE(changed, object);
            QCOMPARE(addresses, QList<AudioPropertyAddress>{address});
            ++calls;
        });
        QCOMPARE(audio->addPropertyListener(object, address, AudioDeliveryQueue::main, listener), audioStatus::noError);

        QVERIFY(server->run(command));

        QTRY_COMPARE((pump(), calls), 1);
        // PulseAudio stores volumes as whole steps with 65536 for 100 percent. 30 percent would be
        // 19660.8 steps, so the value read back is only close to 0.3.
        if (selector == int(AudioSelector::virtualMainVolume))
            QVERIFY(qAbs(audio->readFloat32(object, kVolume).value - 0.3f) < 0.001f);
        if (selector == int(AudioSelector::mute))
            QCOMPARE(audio->readUInt32(object, kMute).value, 1u);
        if (selector == int(AudioSelector::defaultOutputDevice))
            QCOMPARE(defaultOutput(), deviceNamed("Second"));
        if (selector == int(AudioSelector::devices))
            QCOMPARE(devices().size(), 3);
        // The listener refers to local variables of this test, so it is taken off before they go
        // out of scope.
        QCOMPARE(audio->removePropertyListener(object, address, AudioDeliveryQueue::main, listener), audioStatus::noError);
    }

    void aVolumeChangeByAnotherProgramReachesTheVolumeService()
    {
        VolumeMonitor monitor(*audio);
        QList<std::pair<float, bool>> reported;
        monitor.onChange = [&](float volume, bool muted) { reported.append({volume, muted}); };
        monitor.start();
        pump();

        QVERIFY(server->run({"set-sink-volume", "first", "25%"}));

        // The whole list is compared, so the 50 percent found at start must not have been
        // reported. 25 percent is exactly 16384 of 65536 steps and needs no tolerance.
        QTRY_COMPARE((pump(), reported), (QList<std::pair<float, bool>>{{0.25f, false}}));
        monitor.stop();
    }

    void choosingTheDefaultOutputMovesWhatIsPlaying()
    {
        QProcess player;
        player.setProcessEnvironment(server->environment());
        // Endless silence keeps the stream open until the process is killed.
        player.setStandardInputFile(QStringLiteral("/dev/zero"));
        player.start(QStringLiteral("pacat"), {"-s", QString::fromLocal8Bit(server->address()), "--playback", "--device=first", "--raw"});
        QVERIFY(player.waitForStarted(5000));
        // The second tab-separated column is the index of the sink a stream plays on: 0 for the
        // first sink and 1 for the second. It is empty until the stream exists, hence the retrying
        // comparison.
        auto streamSink = [&] { return server->pactl({"list", "short", "sink-inputs"}).section('\t', 1, 1); };
        QTRY_COMPARE(streamSink(), QStringLiteral("0"));

        const AudioObjectID second = deviceNamed("Second");
        QCOMPARE(audio->writeUInt32(audioSystemObject, kDefaultOutput, second), audioStatus::noError);
        // The backend answers with the new default before the server has confirmed it, as it does
        // for volumes.
        QCOMPARE(defaultOutput(), second);

        QTRY_COMPARE((pump(), defaultOnServer(*server)), QStringLiteral("second"));
        // The player asked for the first sink by name, so its arrival on the second shows that
        // running streams follow the new default.
        QTRY_COMPARE((pump(), streamSink()), QStringLiteral("1"));
        player.kill();
        player.waitForFinished(5000);
    }

    // A backend made before it is started, with services built on it: nothing reaches the server
    // before the start, and what was built sees it arrive.
    void theServerIsAskedOnlyOnceStarted()
    {
        // Counts connections as the server sees them, which would also reveal one the backend had
        // lost track of.
        const auto quorvelClients = [this] {
            return server->pactl({"list", "clients"}).count(QStringLiteral("application.name = \"Quorvel\""));
        };
        // Declared before the services that refer to it, so it is destroyed after them.
        PulseAudioHardware late(server->address());
        test::SimulatedHaptics haptics;
        AudioOutputController controller(late, haptics);
        controller.start();
        VolumeMonitor monitor(late);
        QList<std::pair<float, bool>> reported;
        monitor.onChange = [&](float volume, bool muted) { reported.append({volume, muted}); };
        monitor.start();
        // About 50 ms of real time in which an unwanted early connection would have shown up.
        for (int turn = 0; turn < 10; ++turn) {
            QTest::qWait(5);
            pump();
        }
        QVERIFY(!late.isConnected());
        QVERIFY(controller.devices().isEmpty());
        QCOMPARE(quorvelClients(), 1); // the fixture's own

        // Starting twice must not connect twice: the count below expects two clients, the
        // fixture's and this one.
        late.start();
        late.start();
        QTRY_COMPARE((pump(), controller.devices().size()), qsizetype(2));
        QCOMPARE(controller.devices().first().name, QStringLiteral("First"));
        QVERIFY(server->run({"set-sink-volume", "first", "25%"}));
        // The server's arrival itself is taken silently: only the change reports (no volume peek).
        QTRY_COMPARE((pump(), reported), (QList<std::pair<float, bool>>{{0.25f, false}}));
        QCOMPARE(quorvelClients(), 2);
        monitor.stop();
    }

    // Started before the server answers, as the program's device events are: the default output the
    // arriving server names is the first one seen, not a change, so no output peek shows at start.
    void anOutputDetectorStartedBeforeTheServerArrivesTakesItsDefaultSilently()
    {
        PulseAudioHardware late(server->address());
        AudioOutputDetector detector(late);
        QStringList announced;
        detector.onChange = [&](const QString& name) { announced << name; };
        // The detector reads the sound system on the utility queue.
        const auto pumpBoth = [this] {
            pump();
            clock->drainBackground();
            return true;
        };
        detector.start();
        late.start();
        // The silence checked below means something only once the server has arrived and its
        // default output is known.
        QTRY_VERIFY((pumpBoth(), late.readUInt32(audioSystemObject, kDefaultOutput).value != audioObjectUnknown));
        for (int turn = 0; turn < 10; ++turn) {
            QTest::qWait(5);
            pumpBoth();
        }
        QCOMPARE(announced, QStringList());

        // A real change must be announced, which shows that the earlier silence was not for want
        // of listening.
        QVERIFY(server->run({"set-default-sink", "second"}));
        QTRY_COMPARE((pumpBoth(), announced), QStringList{QStringLiteral("Second")});
        detector.stop();
    }

    void aServerThatGoesAwayLeavesNoDeviceUntilItIsBack()
    {
        const AudioObjectID first = deviceNamed("First");
        int listChanges = 0;
        const AudioListener listener = makeAudioListener([&](AudioObjectID, const QList<AudioPropertyAddress>&) { ++listChanges; });
        audio->addPropertyListener(audioSystemObject, kDevices, AudioDeliveryQueue::main, listener);

        server->kill();
        QTRY_VERIFY((pump(), !audio->isConnected()));
        QVERIFY(devices().isEmpty());
        QCOMPARE(defaultOutput(), audioObjectUnknown);
        QCOMPARE(audio->readFloat32(first, kVolume).status, audioStatus::badObject);
        QCOMPARE(audio->writeFloat32(first, kVolume, 0.7f), audioStatus::badObject);
        // Losing the server takes away both devices but counts as one change of the list; its
        // return below makes the second.
        QCOMPARE(listChanges, 1);

        // Nobody there: the retry fails and waits for the next one without blocking anything.
        clock->advance(PulseAudioHardware::firstReconnectDelay);
        for (int turn = 0; turn < 10; ++turn) {
            QTest::qWait(5);
            pump();
        }
        QVERIFY(!audio->isConnected());
        QVERIFY(devices().isEmpty());

        QVERIFY(server->start());
        // Advancing by the longest delay makes the waiting retry due, whatever delay it had
        // reached.
        clock->advance(PulseAudioHardware::longestReconnectDelay);
        // The server's start and the new connection take real time, so this wait is allowed 10
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT((pump(), devices().size() == 2), 10000);
        // The same sink is the same device as before the restart.
        QCOMPARE(deviceNamed("First"), first);
        QCOMPARE(defaultOutput(), first);
        QCOMPARE(listChanges, 2);
        // A refused retry is retried once: a second, forgotten connection would stay on the server.
        const QString clients = server->pactl({"list", "clients"});
        QCOMPARE(clients.count(QStringLiteral("application.name = \"Quorvel\"")), 1);
    }
};

class PulseAudioWithoutServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noServerMeansNoOutputDeviceAndNoWait()
    {
        test::VirtualScheduler clock;
        // The socket path does not exist, so connecting fails; these tests need no PulseAudio
        // server and are not skipped without one.
        PulseAudioHardware audio("unix:/nonexistent/quorvel-test/native");
        audio.start();
        // A pending item together with no connection means the failed attempt has been handled and
        // a retry is waiting. runUntilIdle() leaves it there, since its time has not come.
        QTRY_VERIFY((QCoreApplication::processEvents(), clock.runUntilIdle(), clock.pendingCount() > 0 && !audio.isConnected()));
        QCOMPARE(audio.propertyDataSize(audioSystemObject, kDevices).value, 0u);
        QCOMPARE(audio.readUInt32(audioSystemObject, kDefaultOutput).value, audioObjectUnknown);
        QCOMPARE(audio.writeUInt32(audioSystemObject, kDefaultOutput, 16), audioStatus::badObject);
    }

    // Every failed attempt must leave exactly one retry behind; one more per failure doubles the
    // attempts each round and keeps an idle program busy.
    void aMissingServerIsRetriedByOneAttemptAtATime()
    {
        test::VirtualScheduler clock;
        PulseAudioHardware audio("unix:/nonexistent/quorvel-test/native");
        audio.start();
        for (int round = 0; round < 8; ++round) {
            QCoreApplication::processEvents();
            // Makes any waiting retry due in each round. The events and clock work after it let
            // the attempt fail and queue its successor before the count is taken. If each failure
            // left two retries, eight rounds would grow one into 256.
            clock.advance(PulseAudioHardware::longestReconnectDelay);
            QCoreApplication::processEvents();
            clock.runUntilIdle();
            QVERIFY2(clock.pendingCount() <= 1, qPrintable(QStringLiteral("%1 pending after round %2").arg(clock.pendingCount()).arg(round)));
        }
        QVERIFY(!audio.isConnected());
        // Exactly one is required at the end: zero would mean the backend had given up on the
        // server for good.
        QCOMPARE(clock.pendingCount(), 1);
        QVERIFY(clock.nextDueIn() <= PulseAudioHardware::longestReconnectDelay);
    }
};

QUORVEL_TEST(PulseAudioHardwareTest)
QUORVEL_TEST(PulseAudioWithoutServerTest)
#include "tst_PulseAudioHardware.moc"
