/*
 * Checks MediaKeyInterceptor, which installs an event tap, turns media key presses into volume,
 * brightness and mute callbacks, and tells the system whether to swallow or pass each event.
 * Events are fed through the simulated tap, and the returned verdict and the recorded callbacks
 * are compared with what is expected. Installing needs accessibility trust as well as a tap that
 * the system grants. The remaining tests follow the tap's life through a refused start, disabling
 * by the system, stop, restart and destruction.
 */
#include "services/MediaKeyInterceptor.h"

#include "support/SimulatedAccessibilityTrust.h"
#include "support/SimulatedKeyEventTap.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace quorvel;
using platform::TapEvent;
using platform::TapEventType;
using platform::TapVerdict;
using Taps = test::SimulatedKeyEventTap;

// The data tables below hold these types as columns, which Qt requires to be declared as metatypes
// outside any namespace.
Q_DECLARE_METATYPE(quorvel::platform::TapVerdict)
Q_DECLARE_METATYPE(quorvel::platform::TapEvent)
Q_DECLARE_METATYPE(quorvel::platform::TapEventType)

namespace {
// Key codes put into the simulated events. The interceptor handles the first five, while playPause
// is the example of a key it must leave to others.
constexpr int volumeUp = 0;
constexpr int volumeDown = 1;
constexpr int brightnessUp = 2;
constexpr int brightnessDown = 3;
constexpr int mute = 7;
constexpr int playPause = 16;

// An interceptor on simulated taps whose callbacks write down each call, e.g. "volume -0.0625".
struct Fixture {
    // The taps and the trust come before the interceptor built on them, so they are still there
    // when its destructor removes the tap.
    Taps taps;
    test::SimulatedAccessibilityTrust trust;
    MediaKeyInterceptor keys{taps, trust};
    QStringList calls;

    void recordAll()
    {
        // The step sizes 0.0625 and 0.015625 are exact binary fractions, so they turn into text
        // without rounding digits and can be compared as strings.
        keys.onVolumeStep = [this](float step) { calls.append(QStringLiteral("volume %1").arg(step)); };
        keys.onBrightnessStep = [this](float step) { calls.append(QStringLiteral("brightness %1").arg(step)); };
        keys.onMuteToggle = [this] { calls.append(QStringLiteral("mute")); };
    }
};
} // namespace

class MediaKeyInterceptorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A normal press moves by 0.0625, which is 1/16. Shift and Option held together make it a
    // quarter of that, 0.015625, while either one alone changes nothing. Further modifiers such as
    // Control do not cancel the fine step.
    void keysBecomeStepsAndToggles_data()
    {
        QTest::addColumn<TapEvent>("event");
        QTest::addColumn<TapVerdict>("verdict");
        QTest::addColumn<QStringList>("calls");
        const Qt::KeyboardModifiers fine = Qt::ShiftModifier | Qt::AltModifier;

        QTest::newRow("volume up") << Taps::mediaKey(volumeUp, true) << TapVerdict::swallow << QStringList{"volume 0.0625"};
        QTest::newRow("volume up, Shift and Option") << Taps::mediaKey(volumeUp, true, fine) << TapVerdict::swallow
                                                     << QStringList{"volume 0.015625"};
        QTest::newRow("volume up, Shift alone") << Taps::mediaKey(volumeUp, true, Qt::ShiftModifier) << TapVerdict::swallow
                                                << QStringList{"volume 0.0625"};
        QTest::newRow("volume up, Option alone") << Taps::mediaKey(volumeUp, true, Qt::AltModifier) << TapVerdict::swallow
                                                 << QStringList{"volume 0.0625"};
        QTest::newRow("volume down, Shift, Option and Control")
            << Taps::mediaKey(volumeDown, true, fine | Qt::ControlModifier) << TapVerdict::swallow << QStringList{"volume -0.015625"};
        QTest::newRow("brightness up") << Taps::mediaKey(brightnessUp, true) << TapVerdict::swallow << QStringList{"brightness 0.0625"};
        QTest::newRow("brightness down, Shift and Option") << Taps::mediaKey(brightnessDown, true, fine) << TapVerdict::swallow
                                                           << QStringList{"brightness -0.015625"};
        QTest::newRow("mute") << Taps::mediaKey(mute, true) << TapVerdict::swallow << QStringList{"mute"};
        // Releases are swallowed without a callback, so the system does not see half of a key
        // press whose first half was taken.
        QTest::newRow("mute released") << Taps::mediaKey(mute, false) << TapVerdict::swallow << QStringList{};
        QTest::newRow("volume up released") << Taps::mediaKey(volumeUp, false) << TapVerdict::swallow << QStringList{};
        // A key the interceptor does not handle has to be passed on, or it would stop working for
        // everyone else.
        QTest::newRow("play/pause") << Taps::mediaKey(playPause, true) << TapVerdict::pass << QStringList{};

        TapEvent otherSubtype = Taps::mediaKey(volumeUp, true);
        // The event still carries a volume-up press in its data, so only the check of the subtype
        // can make it pass through.
        otherSubtype.systemDefined->subtype = 7;
        QTest::newRow("another subtype") << otherSubtype << TapVerdict::pass << QStringList{};
        // Holding a key down sends repeats, and each of them counts as a further full step.
        TapEvent repeat = Taps::mediaKey(volumeDown, true);
        repeat.systemDefined->data1 |= 1; // the auto-repeat bit
        QTest::newRow("auto-repeat") << repeat << TapVerdict::swallow << QStringList{"volume -0.0625"};
        // The type is right but there is no data to read, so the event is passed on untouched.
        QTest::newRow("unreadable event") << TapEvent{TapEventType::systemDefined, std::nullopt} << TapVerdict::pass << QStringList{};
    }

    void keysBecomeStepsAndToggles()
    {
        QFETCH(TapEvent, event);
        Fixture f;
        f.recordAll();
        QVERIFY(f.keys.start());
        // feed() returns an empty optional when no tap is installed. The QVERIFY on start() above
        // makes sure there is one before the result is dereferenced.
        QTEST(*f.taps.feed(event), "verdict");
        QTEST(f.calls, "calls");
    }

    void aKeyWithoutItsCallbackIsSwallowedAllTheSame()
    {
        Fixture f;
        // Only the volume callback is set, so the brightness and mute keys below meet empty
        // callbacks. They must be swallowed without calling them, since an empty std::function
        // throws when called.
        f.keys.onVolumeStep = [&](float) { f.calls.append(QStringLiteral("volume")); };
        QVERIFY(f.keys.start());
        QCOMPARE(f.taps.feed(Taps::mediaKey(brightnessUp, true)), std::optional<TapVerdict>(TapVerdict::swallow));
        QCOMPARE(f.taps.feed(Taps::mediaKey(mute, true)), std::optional<TapVerdict>(TapVerdict::swallow));
        QVERIFY(f.calls.isEmpty());
    }

    void startNeedsTrustAndATap()
    {
        Fixture f;
        f.trust.trusted = false;
        QVERIFY(!f.keys.start());
        // Without trust the interceptor must not even ask for a tap, and it must not prompt the
        // user for trust by itself.
        QVERIFY(f.taps.requestedMasks.isEmpty());
        QCOMPARE(f.trust.prompts, 0);

        f.trust.trusted = true;
        f.taps.refuseTaps = true;
        QVERIFY(!f.keys.start());
        QVERIFY(!f.keys.isInstalled());

        // An earlier refusal leaves nothing behind that blocks a later start().
        f.taps.refuseTaps = false;
        QVERIFY(f.keys.start());
        // Starting again while installed succeeds and adds nothing, as the tap count of one shows.
        QVERIFY(f.keys.start());
        QCOMPARE(f.taps.installedTapCount(), 1);
        // Only bit 14 is set in the mask, so the tap asks for a single type of event.
        QCOMPARE(f.taps.requestedMasks.constLast(), quint64(1) << 14);
    }

    void aTapTheSystemDisabledIsEnabledAgain_data()
    {
        QTest::addColumn<TapEventType>("reason");
        QTest::newRow("time-out") << TapEventType::tapDisabledByTimeout;
        QTest::newRow("user input") << TapEventType::tapDisabledByUserInput;
    }

    void aTapTheSystemDisabledIsEnabledAgain()
    {
        QFETCH(TapEventType, reason);
        Fixture f;
        f.recordAll();
        QVERIFY(f.keys.start());
        // The system reports the disabling as an event to the tap itself, and the interceptor must
        // answer by switching the tap on again. Otherwise the keys would stay dead until the next
        // start().
        f.taps.disableBySystem(reason);
        QVERIFY(f.taps.isTapEnabled());
        // The tap must be working again and not merely marked as enabled, so a key is sent through
        // it.
        f.taps.feed(Taps::mediaKey(mute, true));
        QCOMPARE(f.calls, QStringList{"mute"});
    }

    void stopGivesTheKeysBackUntilTheNextStart()
    {
        Fixture f;
        f.recordAll();
        QVERIFY(f.keys.start());
        f.keys.stop();
        QCOMPARE(f.taps.installedTapCount(), 0);
        // With the tap gone there is nobody to give a verdict, so feed() returns an empty
        // optional.
        QVERIFY(!f.taps.feed(Taps::mediaKey(volumeUp, true)));

        QVERIFY(f.keys.start());
        f.taps.feed(Taps::mediaKey(volumeUp, true));
        // Only the press after the restart is recorded. The one sent while stopped must not
        // appear, and the new tap must not deliver twice.
        QCOMPARE(f.calls, QStringList{"volume 0.0625"});
    }

    void destroyingTheInterceptorRemovesItsTap()
    {
        // Uses separate objects in place of the Fixture, because the interceptor has to be
        // destroyed while the taps live on to be counted.
        Taps taps;
        test::SimulatedAccessibilityTrust trust;
        auto keys = std::make_unique<MediaKeyInterceptor>(taps, trust);
        QVERIFY(keys->start());
        keys.reset();
        QCOMPARE(taps.installedTapCount(), 0);
    }
};

QUORVEL_TEST(MediaKeyInterceptorTest)
#include "tst_MediaKeyInterceptor.moc"
