/*
 * Drives the X11 hot key backend against a private X server and checks which key strokes reach its
 * handler, which combinations it refuses and what it gives back. A session starts the server, lets
 * the backend work on one client's connection and feeds it that connection's events by hand. The
 * strokes come from xdotool, and further clients hold or probe key grabs to show from outside what
 * the backend has taken. Each test and data row gets a new session, so no grab carries over. A
 * second class covers registration without an X11 connection.
 */
#include "support/XvfbDisplay.h"
#include "platform/linux/X11GlobalHotKeys.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

using namespace quorvel;
using platform::fourCharCode;
using platform::HotKeyIdentifier;
using platform::linux_backend::X11GlobalHotKeys;

namespace {

// These key codes and modifier bits are the ones registerHotKey takes, not X values. The tests
// pair kN with XK_n, kSpace with XK_space and kControlOption with Control plus Mod1.
constexpr int kN = 45;
constexpr int kSpace = 49;
constexpr unsigned kControl = 0x1000;
constexpr unsigned kControlOption = 0x1800;
constexpr HotKeyIdentifier kShortcut{fourCharCode("QRVL"), 1};
constexpr HotKeyIdentifier kMarker{fourCharCode("MARK"), 2};
// Xvfb's keymap puts Num Lock on Mod2.
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kCapsLock = XCB_MOD_MASK_LOCK;

// Unpacks the signature from its highest byte down, so shifts 24, 16, 8 and 0 of kShortcut yield
// Q, R, V and L, and id 1 completes the text to QRVL/1.
QString describe(HotKeyIdentifier identifier)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar(char((identifier.signature >> shift) & 0xff));
    return text + QStringLiteral("/") + QString::number(identifier.id);
}

// One X client of the test display, other than the backend's.
class Client {
public:
    // xcb_connect returns an object even when it fails, so the error check has to come before the
    // setup is read. On failure root_ stays 0, and init tests the same error state.
    explicit Client(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (!xcb_connection_has_error(connection_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    // Closing the connection also makes the server drop the grabs this client holds, which isFree
    // relies on. A copy would close the same connection twice, hence the deleted copy operations.
    ~Client() { xcb_disconnect(connection_); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // Whether the server grants this client a grab of `keysym` with exactly `modifiers`.
    bool grab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        // The checked request and xcb_request_check wait for the server's verdict, so the outcome
        // is known on return. A null error means granted; otherwise the error belongs to the
        // caller and must be freed.
        xcb_generic_error_t* error = xcb_request_check(
            connection_, xcb_grab_key_checked(connection_, 1, root_, modifiers, keycode(keysym), XCB_GRAB_MODE_ASYNC,
                                              XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

    void ungrab(xcb_keysym_t keysym, std::uint16_t modifiers)
    {
        // xcb only queues the request. Without the flush it could still sit in the buffer while
        // the test probes the same combination from another connection.
        xcb_ungrab_key(connection_, keycode(keysym), root_, modifiers);
        xcb_flush(connection_);
    }

private:
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        // Uses the first key code the server's keymap lists for the keysym, or 0 if there is none.
        // The returned array belongs to the caller, so it is freed apart from the symbol table.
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

// True when nobody holds the combination in any lock state: a fresh client can grab all of them.
bool isFree(const QString& display, xcb_keysym_t keysym, std::uint16_t modifiers)
{
    Client probe(display);
    // A grab matches the modifier state exactly, so one combination makes four separate grabs:
    // with no lock, with either one and with both. The probe never releases what it wins; that
    // ends with its connection.
    for (int locks : {0, int(kCapsLock), int(kNumLock), kCapsLock | kNumLock})
        if (!probe.grab(keysym, std::uint16_t(modifiers | locks)))
            return false;
    return true;
}

} // namespace

class X11GlobalHotKeysTest : public QObject {
    Q_OBJECT

    // The backend on its own connection to a private X server; the test reads the connection's
    // events and hands them over as the application's event filter would.
    struct Session {
        // The order of these members matters, as they are destroyed in reverse: the backend goes
        // before the client whose connection it uses, and the server goes last.
        test::XvfbDisplay display;
        std::unique_ptr<Client> client;
        std::unique_ptr<X11GlobalHotKeys> keys;
        QStringList pressed;
        QList<std::uint16_t> pressStates;

        void start()
        {
            client = std::make_unique<Client>(display.name());
            keys = std::make_unique<X11GlobalHotKeys>(client->connection(), client->root());
            // The handler captures this session's address, so the session must stay in place while
            // the backend lives. The fixture holds it through a unique_ptr.
            keys->installPressedHandler([this](HotKeyIdentifier identifier) { pressed << describe(identifier); });
        }

        void pump()
        {
            // Takes what has already arrived and does not wait for more. xcb passes ownership of
            // each event, so it is freed once the backend has handled it.
            while (xcb_generic_event_t* event = xcb_poll_for_event(client->connection())) {
                // The top bit of response_type marks events sent with SendEvent; masking it leaves
                // the plain event type.
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                    pressStates << reinterpret_cast<xcb_key_press_event_t*>(event)->state;
                keys->handleEvent(event);
                std::free(event);
            }
        }

        bool markerSeen()
        {
            // Pumping on each call lets QTRY_VERIFY make progress, since it calls this function
            // repeatedly until the marker turns up.
            pump();
            return pressed.contains(describe(kMarker));
        }
    };

    std::unique_ptr<Session> s;

private Q_SLOTS:
    void init()
    {
        s = std::make_unique<Session>();
        if (!s->display.isRunning())
            QSKIP("Xvfb could not be started");
        s->start();
        QVERIFY(!xcb_connection_has_error(s->client->connection()));
    }

    void cleanup() { s.reset(); }

    void aPressReachesTheHandlerWhateverTheLockKeys_data()
    {
        // The first column names the keys xdotool taps, the second the state bits that the
        // following presses must carry. The two have to agree in each row.
        QTest::addColumn<QStringList>("locks");
        QTest::addColumn<int>("lockBits");
        QTest::newRow("no lock") << QStringList() << 0;
        QTest::newRow("Num Lock") << QStringList({"Num_Lock"}) << int(kNumLock);
        QTest::newRow("Caps Lock") << QStringList({"Caps_Lock"}) << int(kCapsLock);
        QTest::newRow("both") << QStringList({"Num_Lock", "Caps_Lock"}) << int(kCapsLock | kNumLock);
    }

    void aPressReachesTheHandlerWhateverTheLockKeys()
    {
        QFETCH(QStringList, locks);
        QFETCH(int, lockBits);
        QCOMPARE(s->keys->registerHotKey(kN, kControlOption, kShortcut).status, X11GlobalHotKeys::noError);
        // Pressed last: once it arrives, every event of the shortcut's press and release has arrived too.
        QCOMPARE(s->keys->registerHotKey(kSpace, kControl, kMarker).status, X11GlobalHotKeys::noError);
        // Each tap toggles its lock, so the locks stay on for the whole shortcut. The new server
        // of the next row knows nothing of them.
        if (!locks.isEmpty())
            QVERIFY(s->display.xdotool(QStringList{"key"} + locks));

        // As a person presses it: the letter comes up while the modifiers are still held.
        QVERIFY(s->display.xdotool({"keydown", "ctrl+alt+n", "keyup", "n", "keyup", "ctrl+alt", "key", "ctrl+space"}));

        QTRY_VERIFY(s->markerSeen());
        // One entry for the shortcut: letting go of the letter while Control and Alt are still
        // down must not count as another press.
        QCOMPARE(s->pressed, QStringList({"QRVL/1", "MARK/2"}));
        // Shows that the locks really were on when the shortcut was pressed; without this, a tap
        // that had no effect would go unnoticed.
        QCOMPARE(s->pressStates.first() & (kCapsLock | kNumLock), lockBits);
    }

    void otherKeysAndOtherModifiersDoNotFire()
    {
        QCOMPARE(s->keys->registerHotKey(kN, kControlOption, kShortcut).status, X11GlobalHotKeys::noError);
        QCOMPARE(s->keys->registerHotKey(kSpace, kControl, kMarker).status, X11GlobalHotKeys::noError);

        // The first three strokes each miss the shortcut by one part: no Alt, no Control, another
        // letter. The marker follows them, so once it is seen a missing QRVL/1 cannot merely be
        // late.
        QVERIFY(s->display.xdotool({"key", "ctrl+n", "alt+n", "ctrl+alt+m", "ctrl+space"}));

        QTRY_VERIFY(s->markerSeen());
        QCOMPARE(s->pressed, QStringList({"MARK/2"}));
    }

    void aCombinationAnotherClientHoldsIsRefusedAndNothingIsKept_data()
    {
        // Each row blocks just one lock variant, so the whole registration must fail even where
        // the backend could have been granted the others.
        QTest::addColumn<int>("heldWith");
        QTest::newRow("held plain") << 0;
        QTest::newRow("held with Caps Lock") << int(kCapsLock);
        QTest::newRow("held with Num Lock") << int(kNumLock);
    }

    void aCombinationAnotherClientHoldsIsRefusedAndNothingIsKept()
    {
        QFETCH(int, heldWith);
        Client other(s->display.name());
        const auto held = std::uint16_t(XCB_MOD_MASK_CONTROL | heldWith);
        QVERIFY(other.grab(XK_space, held));

        const auto registration = s->keys->registerHotKey(kSpace, kControl, kShortcut);

        QCOMPARE(registration.status, 10); // BadAccess
        QVERIFY(!registration.hotKey);
        // The other client must let go first, or its own grab would make isFree fail. What isFree
        // then finds taken would be a variant the backend had kept after the refusal.
        other.ungrab(XK_space, held);
        QVERIFY(isFree(s->display.name(), XK_space, XCB_MOD_MASK_CONTROL));
    }

    void releasingHandsTheCombinationBack_data()
    {
        QTest::addColumn<bool>("destroyBackend");
        QTest::newRow("unregistered") << false;
        QTest::newRow("backend destroyed") << true;
    }

    void releasingHandsTheCombinationBack()
    {
        QFETCH(bool, destroyBackend);
        const auto registration = s->keys->registerHotKey(kN, kControlOption, kShortcut);
        QVERIFY(registration.hotKey);
        const std::uint16_t controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        QVERIFY(!isFree(s->display.name(), XK_n, controlAlt));

        // When the backend is destroyed, the client's connection stays open, so the server does
        // not drop the grabs by itself and the backend has to release them.
        if (destroyBackend)
            s->keys.reset();
        else
            QCOMPARE(s->keys->unregisterHotKey(*registration.hotKey), X11GlobalHotKeys::noError);

        QVERIFY(isFree(s->display.name(), XK_n, controlAlt));
    }

    void aSecondRegistrationOfTheSameCombinationIsRefused()
    {
        const auto first = s->keys->registerHotKey(kN, kControlOption, kShortcut);
        QVERIFY(first.hotKey);

        const auto second = s->keys->registerHotKey(kN, kControlOption, kMarker);

        QCOMPARE(second.status, X11GlobalHotKeys::alreadyRegistered);
        QVERIFY(!second.hotKey);
        // The refused attempt must not disturb the grabs of the first registration.
        QVERIFY(!isFree(s->display.name(), XK_n, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
        QCOMPARE(s->keys->unregisterHotKey(*first.hotKey), X11GlobalHotKeys::noError);
        // The same handle is unknown the second time, which shows that unregistering also removed
        // it from the backend's own records.
        QCOMPARE(s->keys->unregisterHotKey(*first.hotKey), X11GlobalHotKeys::unknownHotKey);
    }

    void combinationsWithoutAnXEquivalentAreRefused_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<unsigned>("modifiers");
        QTest::newRow("unknown key") << 0 << kControl;
        QTest::newRow("command") << kSpace << 0x100u;
        // The value is kControl, 0x1000, with the bit 0x0200 added, so a supported modifier must
        // not carry an unsupported one through.
        QTest::newRow("shift with control") << kN << 0x1200u;
    }

    void combinationsWithoutAnXEquivalentAreRefused()
    {
        QFETCH(int, keyCode);
        QFETCH(unsigned, modifiers);

        const auto registration = s->keys->registerHotKey(keyCode, modifiers, kShortcut);

        QCOMPARE(registration.status, X11GlobalHotKeys::unsupportedCombination);
        QVERIFY(!registration.hotKey);
    }
};

// Kept apart from the class above, whose init would start an X server and skip the test where none
// can run.
class X11GlobalHotKeysWithoutDisplayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registrationFailsWithAClearStatus()
    {
        // The tests run on the offscreen platform: the application has no X11 connection.
        const auto keys = X11GlobalHotKeys::onApplicationConnection();

        // The factory hands back an object even without a connection; the lack of one shows only
        // in the status of the registration.
        const auto registration = keys->registerHotKey(kN, kControlOption, kShortcut);

        QCOMPARE(registration.status, X11GlobalHotKeys::noDisplay);
        QVERIFY(!registration.hotKey);
    }
};

QUORVEL_TEST(X11GlobalHotKeysTest)
QUORVEL_TEST(X11GlobalHotKeysWithoutDisplayTest)
#include "tst_X11GlobalHotKeys.moc"
