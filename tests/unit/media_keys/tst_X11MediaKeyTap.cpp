/*
 * Checks the X11 media key tap against real key grabs on an Xvfb server, first by itself and then
 * under the notch's readout. A Session opens two connections to one display: the tap grabs through
 * the first, while the second plays a rival program that holds keys or probes whether they are
 * free. Key presses come from xdotool and wait in the first connection's queue until pump hands
 * them to the tap, so a check on their effect has to pump first. In the second test class the tap
 * and the trust check are the real ones, and the model's timers run on a virtual clock. That class
 * shares one Session between its tests, so each model must be torn down to give its keys back.
 */
#include "notch/NotchViewModel.h"
#include "notch/SystemReadout.h"
#include "platform/Platform.h"
#include "platform/linux/X11AccessibilityTrust.h"
#include "platform/linux/X11MediaKeyTap.h"
#include "preferences/AppSettings.h"
#include "services/MediaKeyInterceptor.h"
#include "support/CapturingLog.h"
#include "support/SimulatedAudioHardware.h"
#include "support/SimulatedPlatform.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"
#include "support/XvfbDisplay.h"

#include <QTest>

#include <X11/XF86keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

using namespace quorvel;
using namespace quorvel::platform;
using linux_backend::X11AccessibilityTrust;
using linux_backend::X11MediaKeyTap;

namespace {

// Xvfb's keymap puts Num Lock on Mod2.
constexpr std::uint16_t kLockBits[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// An X client of the test display: the program's connection, or another program holding keys.
class Client {
public:
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // and the object still has to be disconnected.
    explicit Client(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        // The setup data is only there on a working connection. After a failed one root_ stays 0,
        // and Session::start reports the failure.
        if (!xcb_connection_has_error(connection_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~Client() { xcb_disconnect(connection_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // Takes one exact combination of key and modifiers on the root window, and returns whether the
    // server agreed. X refuses a passive grab that another client already holds for the same
    // combination, which is what the tests use to see who has a key.
    bool grab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        // The checked request waits for the server's answer, so the result is known on return. A
        // null error means success, and an error that does come back belongs to the caller.
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode(keysym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    void ungrab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        xcb_ungrab_key(connection_, keycode(keysym), root_, modifiers);
        // xcb buffers requests. Without the flush the release could sit in this client while
        // another connection tries to take the key.
        xcb_flush(connection_);
    }

    // Whether another client could take the key plain and with Shift+Alt, in every lock state.
    bool isFree(xcb_keysym_t keysym)
    {
        // Two modifier sets times four lock states make eight combinations, and one refusal is
        // enough for false. Each successful grab is released before the next, so nothing stays
        // held on either return. For the same reason this must not be asked of a client about a
        // key it holds itself: the probe would succeed and then drop that hold.
        for (std::uint16_t modifiers : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1)})
            for (std::uint16_t locks : kLockBits) {
                if (!grab(keysym, modifiers | locks))
                    return false;
                ungrab(keysym, modifiers | locks);
            }
        return true;
    }

private:
    // Grabs work on keycodes, which depend on the server's keymap, so the keysym is looked up on
    // each call. Several keys may carry one keysym; the first is taken, and 0 is returned when
    // there is none.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        xcb_key_symbols_free(symbols);
        return first;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
};

// The program's side on a private X server: the tap on its own connection, whose events the test
// hands over as the application's event filter would.
struct Session {
    // Declared first and so destroyed last: both clients disconnect before the display they talk
    // to goes away.
    test::XvfbDisplay display;
    std::unique_ptr<Client> program;
    std::unique_ptr<Client> other;

    // Returns false when the server is not running or either connection failed; the tests skip in
    // that case instead of failing.
    bool start()
    {
        if (!display.isRunning())
            return false;
        program = std::make_unique<Client>(display.name());
        other = std::make_unique<Client>(display.name());
        return !xcb_connection_has_error(program->connection()) && !xcb_connection_has_error(other->connection());
    }

    // The tap borrows the program's connection, so it has to be gone before the Session is.
    std::unique_ptr<X11MediaKeyTap> makeTap(X11MediaKeyTap::Keys keys) const
    {
        return std::make_unique<X11MediaKeyTap>(program->connection(), program->root(), keys);
    }

    // Empties the queue without blocking, as xcb_poll_for_event returns null once nothing is
    // waiting. A key press may not have arrived yet, so callers repeat this inside a QTRY macro.
    bool pump(X11MediaKeyTap& tap)
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(program->connection())) {
            // The event is freed straight after this call, so the tap must not keep the pointer.
            tap.handleEvent(event);
            std::free(event);
        }
        return true;
    }
};

} // namespace

class X11MediaKeyTapTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> s;

private Q_SLOTS:
    // Runs before each test and each data row, so every row has its own server. A Caps Lock or Num
    // Lock switched on in one row cannot carry over to the next.
    void init()
    {
        s = std::make_unique<Session>();
        if (!s->start())
            QSKIP("Xvfb could not be started");
    }
    void cleanup() { s.reset(); }

    void keyPressesBecomeStepsAndToggles_data()
    {
        QTest::addColumn<QStringList>("locks");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("volume up") << QStringList() << "XF86AudioRaiseVolume" << "volume +0.0625";
        QTest::newRow("volume down") << QStringList() << "XF86AudioLowerVolume" << "volume -0.0625";
        // A fine step is a quarter of a whole one: 0.0625 is 1/16 and 0.015625 is 1/64. The two
        // rows after this one show that it takes both modifiers.
        QTest::newRow("fine step with Shift and Alt") << QStringList() << "shift+alt+XF86AudioRaiseVolume" << "volume +0.015625";
        QTest::newRow("Shift alone is a whole step") << QStringList() << "shift+XF86AudioLowerVolume" << "volume -0.0625";
        QTest::newRow("Alt alone is a whole step") << QStringList() << "alt+XF86AudioRaiseVolume" << "volume +0.0625";
        QTest::newRow("mute") << QStringList() << "XF86AudioMute" << "mute";
        QTest::newRow("brightness up") << QStringList() << "XF86MonBrightnessUp" << "brightness +0.0625";
        QTest::newRow("fine brightness down") << QStringList() << "shift+alt+XF86MonBrightnessDown" << "brightness -0.015625";
        // X matches a grab's modifiers exactly, and an active lock counts as a modifier. A tap
        // that grabbed only the plain combination would miss the key in this row and the next.
        QTest::newRow("with Num Lock") << QStringList{"Num_Lock"} << "XF86AudioRaiseVolume" << "volume +0.0625";
        QTest::newRow("with Caps Lock and Num Lock") << QStringList{"Caps_Lock", "Num_Lock"} << "XF86AudioMute" << "mute";
    }

    void keyPressesBecomeStepsAndToggles()
    {
        QFETCH(QStringList, locks);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto tap = s->makeTap(X11MediaKeyTap::Keys::soundAndBrightness);
        X11AccessibilityTrust trust(*tap, false);
        MediaKeyInterceptor keys(*tap, trust);
        QStringList calls;
        // A negative number brings its own minus sign, so only the plus is added. Both step sizes
        // are exact in binary and fit QString::number's six digits, so the texts compare reliably.
        auto signedStep = [](float step) { return (step > 0 ? "+" : "") + QString::number(step); };
        keys.onVolumeStep = [&](float step) { calls << "volume " + signedStep(step); };
        keys.onBrightnessStep = [&](float step) { calls << "brightness " + signedStep(step); };
        keys.onMuteToggle = [&] { calls << "mute"; };
        QVERIFY(keys.start());
        // The locks go on after the grabs are in place, so the grabs must already cover lock
        // states that were not active when the tap started.
        if (!locks.isEmpty())
            QVERIFY(s->display.xdotool(QStringList{"key"} + locks));

        QVERIFY(s->display.xdotool({"key", key}));

        // The comma expression pumps again on every retry before it looks at calls. The whole list
        // is compared, so an additional step in the same pump would not match.
        QTRY_COMPARE((s->pump(*tap), calls), QStringList{expected});
    }

    void theKeysAreGrabbedOnlyWhileTheTapIsOn()
    {
        const auto tap = s->makeTap(X11MediaKeyTap::Keys::soundAndBrightness);
        X11AccessibilityTrust trust(*tap, false);
        MediaKeyInterceptor keys(*tap, trust);
        QVERIFY(trust.isProcessTrusted());
        // Asking about trust takes nothing away from the desktop.
        QVERIFY(s->other->isFree(XF86XK_AudioMute));

        // Starting twice must succeed both times, and the single stop further down must still
        // release the keys.
        QVERIFY(keys.start());
        QVERIFY(keys.start());
        for (xcb_keysym_t key : {XF86XK_AudioRaiseVolume, XF86XK_AudioLowerVolume, XF86XK_AudioMute, XF86XK_MonBrightnessUp, XF86XK_MonBrightnessDown})
            QVERIFY(!s->other->isFree(key));
        // The program's own grabs must not count as keys held by someone else, or trust would
        // vanish as soon as the tap was on.
        QVERIFY(trust.isProcessTrusted());

        keys.stop();
        for (xcb_keysym_t key : {XF86XK_AudioRaiseVolume, XF86XK_AudioMute, XF86XK_MonBrightnessDown})
            QVERIFY(s->other->isFree(key));
    }

    void withoutABacklightTheBrightnessKeysStayWithTheDesktop()
    {
        const auto tap = s->makeTap(X11MediaKeyTap::Keys::sound);
        X11AccessibilityTrust trust(*tap, false);
        MediaKeyInterceptor keys(*tap, trust);
        QVERIFY(keys.start());
        QVERIFY(!s->other->isFree(XF86XK_AudioRaiseVolume));
        QVERIFY(s->other->isFree(XF86XK_MonBrightnessUp));
        QVERIFY(s->other->isFree(XF86XK_MonBrightnessDown));
    }

    void aKeyAnotherClientHoldsKeepsTheTapOutAndTrustMissing_data()
    {
        QTest::addColumn<int>("locks");
        // The value is the modifier mask the rival client grabs with. In the second row plain Mute
        // is still free and only Mute with Num Lock is taken, which must be enough to keep the tap
        // out.
        QTest::newRow("held plain") << 0;
        QTest::newRow("held only with Num Lock") << int(XCB_MOD_MASK_2);
    }

    void aKeyAnotherClientHoldsKeepsTheTapOutAndTrustMissing()
    {
        QFETCH(int, locks);
        const auto tap = s->makeTap(X11MediaKeyTap::Keys::sound);
        X11AccessibilityTrust trust(*tap, false);
        MediaKeyInterceptor keys(*tap, trust);
        QVERIFY(s->other->grab(XF86XK_AudioMute, std::uint16_t(locks)));

        QVERIFY(!trust.isProcessTrusted());
        QVERIFY(!keys.start());
        // All or nothing: the keys nobody else holds are not taken either.
        QVERIFY(s->other->isFree(XF86XK_AudioRaiseVolume));

        // Once the rival lets go, the same trust and interceptor objects must succeed, so neither
        // may hold on to its earlier refusal.
        s->other->ungrab(XF86XK_AudioMute, std::uint16_t(locks));
        QVERIFY(trust.isProcessTrusted());
        QVERIFY(keys.start());
    }

    void noDisplayMeansNoTapAndNoTrust()
    {
        // With a null connection both questions must be answered without a server, and creating
        // the tap must fail by its return value.
        X11MediaKeyTap tap(nullptr, 0, X11MediaKeyTap::Keys::soundAndBrightness);
        X11AccessibilityTrust trust(tap, false);
        QVERIFY(!trust.isProcessTrusted());
        QVERIFY(!trust.canBeGranted());
        QVERIFY(!tap.createSessionEventTap(eventMaskBit(TapEventType::systemDefined), [](const TapEvent&) { return TapVerdict::swallow; }));
    }
};

// The readout on the real key grabs, the rest of the platform simulated.
class MediaKeyReadoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Session> s;
    test::SimulatedPlatform platform{};
    // A plain pointer for pumping events; the unique_ptr itself was handed to install.
    X11MediaKeyTap* tap = nullptr;
    static constexpr AudioObjectID kSpeakers = 40;

private Q_SLOTS:
    // Runs once for the whole class, unlike init above, so grabs and settings carry over from one
    // test to the next.
    void initTestCase()
    {
        s = std::make_unique<Session>();
        if (!s->start())
            QSKIP("Xvfb could not be started");
        // The simulated services go in first, so that the real tap and trust check installed after
        // them are the ones in use. The tap comes before the trust check, which is built on a
        // reference to it.
        platform = test::SimulatedPlatform::install();
        tap = install<KeyEventTap>(s->makeTap(X11MediaKeyTap::Keys::sound));
        install<AccessibilityTrust>(std::make_unique<X11AccessibilityTrust>(*tap, false));
        AppSettings::shared().setShowHUD(true);
        platform.audio->setDevices({{kSpeakers, QStringLiteral("Speakers"), 1, 0.5f, false}});
        platform.audio->setDefaultOutputDevice(kSpeakers);
    }

    void aVolumeKeyShowsTheReadoutAtTheNewLevel()
    {
        // Declared before the model, so the clock outlives it.
        test::VirtualScheduler clock;
        NotchViewModel model;
        QVERIFY(!model.isWaitingForTrust());

        QVERIFY(s->display.xdotool({"key", "XF86AudioRaiseVolume"}));

        QTRY_VERIFY((s->pump(*tap), model.activities().current().has_value()));
        QCOMPARE(model.activities().current()->kind, QStringLiteral("system.hud"));
        // The speakers start at 0.5 and one whole step adds 0.0625, which gives 0.5625. The
        // readout and the simulated device must agree on it.
        QCOMPARE(model.activities().current()->trailing.levelValue(), std::optional<double>(0.5625));
        QCOMPARE(platform.audio->volume(kSpeakers), std::optional<float>(0.5625f));
        model.tearDown();
    }

    void keysHeldElsewhereKeepThePollWaitingUntilTheyAreFree()
    {
        test::VirtualScheduler clock;
        // One sound key held in one lock state is enough to leave the model waiting.
        QVERIFY(s->other->grab(XF86XK_AudioLowerVolume, 0));
        NotchViewModel model;
        QVERIFY(model.isWaitingForTrust());
        // Time alone must not end the wait while the key is still held.
        clock.advance(4);
        QVERIFY(model.isWaitingForTrust());
        QVERIFY(!model.volume().isRunning());

        s->other->ungrab(XF86XK_AudioLowerVolume, 0);
        // Nothing tells the model that the key is free; a poll has to find out, and one must come
        // round within these 2 seconds.
        clock.advance(2);

        QVERIFY(!model.isWaitingForTrust());
        QVERIFY(model.volume().isRunning());
        QVERIFY(!s->other->isFree(XF86XK_AudioLowerVolume));
        model.tearDown();
        // Tearing the model down gives the keys back, which the other tests on this shared display
        // rely on.
        QVERIFY(s->other->isFree(XF86XK_AudioLowerVolume));
    }

    // Through XWayland the keys could be grabbed, but would only arrive from X11 windows while the
    // compositor shows its own display for the rest: they are left alone, nothing waits, and a change
    // made elsewhere still shows.
    void inAWaylandSessionTheKeysStayWithTheDesktopAndChangesStillShow()
    {
        test::VirtualScheduler clock;
        // Only the flag differs from the other tests, which pass false. The last line of this test
        // puts the X11 answer back for whatever runs next.
        install<AccessibilityTrust>(std::make_unique<X11AccessibilityTrust>(*tap, true));
        const QString noted = QStringLiteral("Quorvel: the media keys belong to the desktop in this session");
        // Emptied so that the count below covers this model alone.
        platform.log->lines.clear();
        NotchViewModel model;

        // Ten poll intervals and then a restart of the readout are two occasions to log the note
        // again; it must still appear exactly once.
        clock.advance(10 * SystemReadout::trustPollInterval);
        AppSettings::shared().setShowHUD(false);
        AppSettings::shared().setShowHUD(true);

        QVERIFY(!model.isWaitingForTrust());
        QCOMPARE(platform.log->linesStartingWith(noted).size(), 1);
        for (xcb_keysym_t key : {XF86XK_AudioRaiseVolume, XF86XK_AudioLowerVolume, XF86XK_AudioMute})
            QVERIFY(s->other->isFree(key));
        QVERIFY(model.volume().isRunning());
        // The level changes on the device itself with no key involved, so only the volume watcher
        // can bring up the readout.
        platform.audio->setVolume(kSpeakers, 0.25f);
        clock.runUntilIdle();
        QVERIFY(model.activities().current().has_value());
        QCOMPARE(model.activities().current()->kind, QStringLiteral("system.hud"));
        QCOMPARE(model.activities().current()->trailing.levelValue(), std::optional<double>(0.25));
        model.tearDown();
        install<AccessibilityTrust>(std::make_unique<X11AccessibilityTrust>(*tap, false));
    }
};

QUORVEL_TEST(X11MediaKeyTapTest)
QUORVEL_TEST(MediaKeyReadoutTest)
#include "tst_X11MediaKeyTap.moc"
