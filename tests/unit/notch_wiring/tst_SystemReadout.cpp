/*
 * Checks the volume and brightness readout, from a media key or an outside change to the symbol,
 * level and haptic tap it produces. Key events go into the simulated key tap, the model changes
 * the simulated speakers or display, and the test reads back the current activity. The key tap is
 * installed only with accessibility trust, so the fixture grants it before each test and the trust
 * tests withdraw it before building the model. Speakers and brightness are not part of that reset,
 * so tests set the values they depend on.
 */
#include "WiringFixture.h"

#include "notch/HudReadout.h"
#include "notch/NotchViewModel.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedDisplayBrightness.h"
#include "support/SimulatedHaptics.h"
#include "support/SimulatedKeyEventTap.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;

namespace {
constexpr int kVolumeUp = 0;
constexpr int kVolumeDown = 1;
constexpr int kBrightnessUp = 2;
constexpr int kMute = 7;
// An arbitrary device number, shared by speakersAt and the test that changes the volume from
// outside.
constexpr platform::AudioObjectID kSpeakers = 40;

// One press is two events, the second with the flag false, and together they must count as a
// single step.
void press(int key)
{
    test::wiringPlatform().taps->feed(test::SimulatedKeyEventTap::mediaKey(key, true));
    test::wiringPlatform().taps->feed(test::SimulatedKeyEventTap::mediaKey(key, false));
}

// The device has to be in the list before it is made the default output.
void speakersAt(float volume, bool muted)
{
    auto& audio = *test::wiringPlatform().audio;
    audio.setDevices({{kSpeakers, QStringLiteral("Speakers"), 1, volume, muted}});
    audio.setDefaultOutputDevice(kSpeakers);
}

// Returns an empty symbol and -1 when nothing is showing. A level of -1 also marks an activity
// without a level, which keeps it apart from a real level of 0.
std::pair<QString, double> readout(NotchViewModel& model)
{
    const auto current = model.activities().current();
    if (!current)
        return {QString(), -1};
    return {current->symbol, current->trailing.levelValue().value_or(-1)};
}
} // namespace

class SystemReadoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        test::resetSharedPreferences();
        // The haptics object is shared, so taps from an earlier test would spoil the counts.
        test::wiringPlatform().haptics->performed.clear();
    }

    void symbolTable_data()
    {
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("muted") << false << 0.8 << true << "speaker.slash.fill";
        QTest::newRow("volume 0") << false << 0.0 << false << "speaker.slash.fill";
        // The rows sit on both sides of the limits: the symbol changes between 0.33 and 0.34, has
        // changed again by 0.67, and for brightness changes at 0.5.
        QTest::newRow("volume 0.33") << false << 0.33 << false << "speaker.wave.1.fill";
        QTest::newRow("volume 0.34") << false << 0.34 << false << "speaker.wave.2.fill";
        QTest::newRow("volume 0.67") << false << 0.67 << false << "speaker.wave.3.fill";
        QTest::newRow("brightness 0.49") << true << 0.49 << false << "sun.min.fill";
        QTest::newRow("brightness 0.5") << true << 0.5 << false << "sun.max.fill";
    }

    void symbolTable()
    {
        QFETCH(bool, brightness);
        QFETCH(double, level);
        QFETCH(bool, muted);
        QFETCH(QString, symbol);
        const LiveActivity a = brightness ? HudReadout::brightness(level) : HudReadout::volume(level, muted);
        QCOMPARE(a.symbol, symbol);
        QCOMPARE(a.kind, QStringLiteral("system.hud"));
        // Muting shows an empty level whatever the volume is: the row with volume 0.8 must give 0.
        QCOMPARE(a.trailing.levelValue(), std::optional<double>(muted ? 0.0 : level));
    }

    void withoutTrustNothingIsTakenAndAPollWaits()
    {
        test::VirtualScheduler clock;
        auto& platform = test::wiringPlatform();
        platform.trust->trusted = false;
        speakersAt(0.5, false);
        NotchViewModel model;
        QVERIFY(model.isWaitingForTrust());
        QCOMPARE(platform.taps->installedTapCount(), 0);
        QVERIFY(!model.volume().isRunning());
        // Waiting without trust must not install a tap.
        clock.advance(4);
        QCOMPARE(platform.taps->installedTapCount(), 0);

        platform.trust->trusted = true;
        // Nothing announces the new trust; the poll has to find it, and does so within two
        // seconds.
        clock.advance(2);
        QCOMPARE(platform.taps->installedTapCount(), 1);
        QVERIFY(model.volume().isRunning());
        QVERIFY(!model.isWaitingForTrust());
    }

    void switchingOffDuringTheWaitEndsThePoll()
    {
        test::VirtualScheduler clock;
        test::wiringPlatform().trust->trusted = false;
        NotchViewModel model;
        QVERIFY(model.isWaitingForTrust());
        // The wait must end with the preference, as a poll left running would install the tap for
        // a readout that is off.
        AppSettings::shared().setShowHUD(false);
        QVERIFY(!model.isWaitingForTrust());
    }

    void volumeKeys_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("tap");
        QTest::newRow("up at full volume") << 1.0f << false << kVolumeUp << "speaker.wave.3.fill" << 1.0 << false;
        // A step is 1/16, so 0.5 becomes 0.5 + 0.0625 = 0.5625. The key also lifts the mute,
        // otherwise the level would read 0.
        QTest::newRow("up while muted") << 0.5f << true << kVolumeUp << "speaker.wave.2.fill" << 0.5625 << true;
        // 0.05 - 0.0625 would fall below zero, so the level stops at 0. It still moved, so there
        // is a tap.
        QTest::newRow("down to the bottom") << 0.05f << false << kVolumeDown << "speaker.slash.fill" << 0.0 << true;
        // With the volume at 0, muting or unmuting leaves the shown level at 0, so the readout
        // appears without a tap.
        QTest::newRow("mute at volume 0") << 0.0f << false << kMute << "speaker.slash.fill" << 0.0 << false;
        QTest::newRow("unmute at volume 0") << 0.0f << true << kMute << "speaker.slash.fill" << 0.0 << false;
    }

    void volumeKeys()
    {
        QFETCH(float, volume);
        QFETCH(bool, muted);
        QFETCH(int, key);
        QFETCH(QString, symbol);
        QFETCH(double, level);
        QFETCH(bool, tap);
        test::VirtualScheduler clock;
        speakersAt(volume, muted);
        NotchViewModel model;
        clock.runUntilIdle();
        press(key);
        const auto [shownSymbol, shownLevel] = readout(model);
        QCOMPARE(shownSymbol, symbol);
        // The volume passes through a float, so the level is compared with a small tolerance.
        QVERIFY(qAbs(shownLevel - level) < 1e-6);
        QCOMPARE(test::wiringPlatform().haptics->performed.size(), tap ? 1 : 0);
        QCOMPARE(model.activities().current()->duration, 1.5);
    }

    void aChangeMadeElsewhereShowsWithoutATap()
    {
        test::VirtualScheduler clock;
        speakersAt(0.5, false);
        NotchViewModel model;
        clock.runUntilIdle();
        // The volume is changed on the device, not through a key: the readout appears, but the tap
        // is kept for key presses.
        test::wiringPlatform().audio->setVolume(kSpeakers, 0.2f);
        clock.runUntilIdle();
        QCOMPARE(readout(model).first, QStringLiteral("speaker.wave.1.fill"));
        QVERIFY(test::wiringPlatform().haptics->performed.isEmpty());
    }

    void brightnessKeyStepsAndShows()
    {
        test::VirtualScheduler clock;
        test::wiringPlatform().brightness->setBrightness(0.45);
        NotchViewModel model;
        clock.runUntilIdle();
        press(kBrightnessUp);
        const auto [symbol, level] = readout(model);
        QCOMPARE(symbol, QStringLiteral("sun.max.fill"));
        // 0.45 + 0.0625 = 0.5125, which also crosses 0.5 and so switches the symbol to
        // sun.max.fill.
        QVERIFY(qAbs(level - 0.5125) < 1e-6);
        QCOMPARE(test::wiringPlatform().haptics->performed.size(), 1);
    }

    void switchingTheReadoutOffRemovesItAtOnce()
    {
        test::VirtualScheduler clock;
        speakersAt(0.5, false);
        NotchViewModel model;
        press(kVolumeUp);
        QVERIFY(model.activities().current());
        AppSettings::shared().setShowHUD(false);
        // The clock is not moved after the switch, so the readout must go at once and not wait out
        // its 1.5 seconds.
        QVERIFY(!model.activities().current());
        QCOMPARE(test::wiringPlatform().taps->installedTapCount(), 0);
        QVERIFY(!model.volume().isRunning());
    }
};

QUORVEL_TEST(SystemReadoutTest)
#include "tst_SystemReadout.moc"
