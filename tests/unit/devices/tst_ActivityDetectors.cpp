/*
 * Drives ActivityDetectors against a simulated sound system and desktop and checks what reaches
 * the LiveActivityCenter. A change of default output or a mount notification goes in through the
 * simulators, the detectors turn it into a LiveActivity, and the tests read it back through
 * current() or the currentChanged signal. Output changes need the scheduler's background work
 * drained before a check, while mounts and ejects show at once. The static helpers that pick a
 * symbol and a volume name are tested alone with data tables. Nothing is watched until start(),
 * which also takes the present output as the reference for later changes.
 */
#include "services/ActivityDetectors.h"

#include "notch/ActivityCatalog.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedWorkspace.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using platform::AudioObjectID;
using platform::VolumeNotification;
using Sim = test::SimulatedAudioHardware;

namespace {
constexpr AudioObjectID builtIn = 40;
constexpr AudioObjectID airPods = 41;
constexpr AudioObjectID dock = 42;
constexpr AudioObjectID deskSpeakers = 43;

const QColor white(Qt::white);

// Detectors on a sound system with the built-in speakers as the default output, a simulated desktop
// for mounts, and the arbiter they present to.
struct Fixture {
    Fixture()
    {
        // Two entries share one name under different ids (42 and 43), which lets a test change the
        // device without changing the name. The upper-case name checks that symbol matching
        // ignores case.
        audio.setDevices({{builtIn, QStringLiteral("MacBook Air Speakers")},
                          {airPods, QStringLiteral("Anna's AIRPODS PRO")},
                          {dock, QStringLiteral("Desk Speakers")},
                          {deskSpeakers, QStringLiteral("Desk Speakers")}});
        // Set before any test calls start(), so the built-in speakers are the output that later
        // switches are compared with.
        audio.setDefaultOutputDevice(builtIn);
    }

    // Members are built in this order and destroyed in reverse, so the detectors are made after
    // the objects they are given and go away before them.
    test::VirtualScheduler clock;
    Sim audio;
    test::SimulatedWorkspace workspace;
    LiveActivityCenter center;
    ActivityDetectors detectors{center, audio, workspace};

    void switchOutput(AudioObjectID device)
    {
        audio.setDefaultOutputDevice(device);
        // The announcement of an output change depends on background work, so without this drain a
        // check right after the switch would come too early.
        clock.drainBackground();
    }
    void mountAndEject(const QString& name)
    {
        // Both notifications carry only a name and no mount point, so the name alone must be
        // enough to announce them.
        workspace.mount({name, std::nullopt});
        workspace.unmount({name, std::nullopt});
    }
};
} // namespace

class ActivityDetectorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows with overlapping words fix the order of matching: "AirPods Max" also contains "AirPods"
    // and must get the more specific symbol, and "Beats TV Edition" matches both the headphone and
    // the television words but yields "headphones". A name that matches nothing, including the
    // empty one, falls back to "hifispeaker.fill".
    void outputSymbolsFollowTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("AirPods Max") << "AirPods Max" << "airpods.max";
        QTest::newRow("AirPods Pro, upper case") << "ANNA'S AIRPODS PRO" << "airpods.pro";
        QTest::newRow("AirPods") << "AirPods" << "airpods";
        QTest::newRow("Beats") << "Beats Solo" << "headphones";
        QTest::newRow("headphones") << "External Headphones" << "headphones";
        QTest::newRow("Beats TV, the earlier row wins") << "Beats TV Edition" << "headphones";
        QTest::newRow("studio display") << "Studio Display Speakers" << "display";
        QTest::newRow("monitor") << "HDMI Monitor" << "display";
        QTest::newRow("MacBook") << "MacBook Pro Speakers" << "laptopcomputer";
        QTest::newRow("built-in") << "Built-in Audio Analog Stereo" << "laptopcomputer";
        QTest::newRow("internal") << "Internal Speakers" << "laptopcomputer";
        QTest::newRow("HomePod") << "Kitchen HomePod" << "homepod.fill";
        QTest::newRow("television") << "Living Room TV" << "appletv.fill";
        QTest::newRow("USB interface") << "Scarlett 2i2 USB" << "hifispeaker.fill";
        QTest::newRow("empty") << "" << "hifispeaker.fill";
    }

    void outputSymbolsFollowTheName()
    {
        QFETCH(QString, name);
        // QTEST compares the result with the "symbol" column of the current row, which is why that
        // column is not fetched above.
        QTEST(ActivityDetectors::symbolForOutput(name), "symbol");
    }

    void anotherDefaultOutputIsAnnouncedWithItsName()
    {
        Fixture f;
        f.detectors.start();
        f.switchOutput(airPods);
        const std::optional<LiveActivity> shown = f.center.current();
        // QVERIFY leaves the test function when it fails, so the dereferences below are reached
        // only when there is an activity.
        QVERIFY(shown);
        QCOMPARE(shown->kind, QStringLiteral("system.audioOutput"));
        QCOMPARE(shown->symbol, QStringLiteral("airpods.pro"));
        QCOMPARE(shown->title, std::optional<QString>("Anna's AIRPODS PRO"));
        QCOMPARE(shown->tint, white);
        QCOMPARE(shown->trailing, LiveActivity::Trailing::none());
        QCOMPARE(shown->size, PanelState::ActivitySize::wide);
        QCOMPARE(shown->duration, 2.2);
        QCOMPARE(shown->priority, 30);

        // The first announcement is still showing here, so this also checks that a later one of
        // the same kind replaces it.
        f.switchOutput(builtIn);
        QCOMPARE(f.center.current()->symbol, QStringLiteral("laptopcomputer"));
    }

    // Announcements follow the name and not the id: going from device 42 to device 43 changes the
    // id, but both are called "Desk Speakers".
    void aNewDeviceWithTheLastNameIsNotAnnounced()
    {
        Fixture f;
        f.detectors.start();
        f.switchOutput(dock);
        // Clears the announcement of the first switch, so that anything found at the end could
        // only come from the second one.
        f.center.dismiss();
        f.switchOutput(deskSpeakers);
        QVERIFY(!f.center.current());
    }

    void outputsWithoutANameAreNotAnnounced()
    {
        Fixture f;
        // Keeps the id but takes away its name, and must come before start() so that the detectors
        // begin with this list.
        f.audio.setDevices({{builtIn, QStringLiteral("MacBook Air Speakers")}, {airPods, QString()}});
        f.detectors.start();
        f.switchOutput(airPods);
        // The unknown object stands for having no default output at all, which must be as quiet as
        // a device with an empty name.
        f.switchOutput(platform::audioObjectUnknown);
        QVERIFY(!f.center.current());
    }

    void mountsAndEjectsAreAnnounced()
    {
        Fixture f;
        f.detectors.start();
        f.workspace.mount({QStringLiteral("Installer"), QUrl(QStringLiteral("file:///media/anna/INSTALL"))});
        // Compares the whole activity with the one the catalog builds, so a difference in any
        // compared field fails, not just in the symbol or title.
        QCOMPARE(f.center.current(), std::optional<LiveActivity>(ActivityCatalog::make(ActivityCatalog::Entry::driveMounted,
                                                                                     "externaldrive.fill.badge.plus", QStringLiteral("Installer"),
                                                                                     LiveActivity::Trailing::none())));
        QCOMPARE(f.center.current()->tint, white);
        QCOMPARE(f.center.current()->priority, 30);

        // The eject has no shown name, so the title comes from the last part of the mount point,
        // and the trailing slash must not turn that into an empty name. Its priority is 60 against
        // 30 for the mount, and it takes the mount's place.
        f.workspace.unmount({std::nullopt, QUrl(QStringLiteral("file:///media/anna/INSTALL/"))});
        QCOMPARE(f.center.current()->symbol, QStringLiteral("externaldrive.badge.checkmark"));
        QCOMPARE(f.center.current()->title, std::optional<QString>("INSTALL"));
        QCOMPARE(f.center.current()->tint, ActivityCatalog::color(ActivityCatalog::Tint::green));
        QCOMPARE(f.center.current()->priority, 60);
    }

    void volumeNamesComeFromTheNotification_data()
    {
        QTest::addColumn<VolumeNotification>("volume");
        QTest::addColumn<std::optional<QString>>("name");
        // The %20 must be decoded, so the expected name is "Backup Disk" with a space.
        const QUrl mountPoint(QStringLiteral("file:///run/media/anna/Backup%20Disk"));
        QTest::newRow("shown name first") << VolumeNotification{QStringLiteral("Backups"), mountPoint} << std::optional<QString>("Backups");
        QTest::newRow("mount point") << VolumeNotification{std::nullopt, mountPoint} << std::optional<QString>("Backup Disk");
        // An empty shown name counts as missing and falls through to the mount point, just like
        // std::nullopt.
        QTest::newRow("empty shown name") << VolumeNotification{QString(), mountPoint} << std::optional<QString>("Backup Disk");
        QTest::newRow("mount point with a slash")
            << VolumeNotification{std::nullopt, QUrl(QStringLiteral("file:///media/USB/"))} << std::optional<QString>("USB");
        // The root path has no last component, so there is no name to show and the result is an
        // absent value, not an empty string.
        QTest::newRow("root") << VolumeNotification{std::nullopt, QUrl(QStringLiteral("file:///"))} << std::optional<QString>();
        QTest::newRow("nothing") << VolumeNotification{} << std::optional<QString>();
    }

    void volumeNamesComeFromTheNotification()
    {
        QFETCH(VolumeNotification, volume);
        QTEST(ActivityDetectors::volumeName(volume), "name");
    }

    void aVolumeWithoutANameIsNotAnnounced()
    {
        Fixture f;
        f.detectors.start();
        // An empty notification has neither a name nor a mount point, the case for which
        // volumeName gives nothing.
        f.workspace.mount({});
        f.workspace.unmount({});
        QVERIFY(!f.center.current());
    }

    void stoppedDetectorsAnnounceNothingAndARestartAnnouncesOnceEach()
    {
        Fixture f;
        f.detectors.start();
        f.detectors.stop();
        QCOMPARE(f.audio.listenerCount(platform::audioSystemObject, Sim::defaultOutputAddress), 0);
        f.switchOutput(airPods);
        f.mountAndEject(QStringLiteral("Card"));
        QVERIFY(!f.center.current());

        // This start takes the output chosen while stopped as its reference, so going back to the
        // built-in speakers below counts as a change.
        f.detectors.start();
        // Created after start(), so only the three events below are recorded.
        QSignalSpy presented(&f.center, &LiveActivityCenter::currentChanged);
        f.switchOutput(builtIn);
        f.mountAndEject(QStringLiteral("Card"));
        QStringList announced;
        for (const QList<QVariant>& emission : presented)
            announced.append(emission.constFirst().value<std::optional<LiveActivity>>()->symbol);
        // Exactly one entry for each event, in order. A listener or subscription left over from
        // the first start would show up here as a repeated symbol.
        QCOMPARE(announced, (QStringList{"laptopcomputer", "externaldrive.fill.badge.plus", "externaldrive.badge.checkmark"}));
    }

    void aSecondStartWatchesNothingTwice()
    {
        Fixture f;
        f.detectors.start();
        f.detectors.start();
        QCOMPARE(f.audio.listenerCount(platform::audioSystemObject, Sim::defaultOutputAddress), 1);
        QSignalSpy presented(&f.center, &LiveActivityCenter::currentChanged);
        f.workspace.mount({QStringLiteral("Card"), std::nullopt});
        // One mount gives one signal, which shows that the second start() did not subscribe to the
        // workspace again.
        QCOMPARE(presented.size(), 1);
    }

    void aChangeMadeWhileStoppedIsNotAnnouncedOnRestart()
    {
        Fixture f;
        f.detectors.start();
        f.detectors.stop();
        f.switchOutput(airPods);
        f.detectors.start();
        // Calls the listeners although the output is the same as at the restart. The detectors
        // must compare with the reference taken by start() and stay quiet.
        f.audio.fireListeners(platform::audioSystemObject, Sim::defaultOutputAddress);
        f.clock.drainBackground();
        QVERIFY(!f.center.current());
    }
};

QUORVEL_TEST(ActivityDetectorsTest)
#include "tst_ActivityDetectors.moc"
