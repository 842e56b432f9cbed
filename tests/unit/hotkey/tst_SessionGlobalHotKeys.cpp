/*
 * Checks how SessionGlobalHotKeys picks between a desktop portal and an X11 key grab, and what the
 * HotKeyManager above it then reports. Under Wayland the portal is asked first; the grab steps in
 * when the portal is unavailable or loses its session, but not when the user declined. Most tests
 * put a simulated backend on either side and read their journals to see who was asked. The last
 * one joins the real portal backend to the fake portal on a private bus.
 */
#include "FakeShortcutsPortal.h"
#include "notch/HotKeyManager.h"
#include "platform/Platform.h"
#include "platform/linux/PortalGlobalHotKeys.h"
#include "platform/linux/SessionGlobalHotKeys.h"
#include "platform/linux/X11GlobalHotKeys.h"
#include "support/CapturingLog.h"
#include "support/PrivateSessionBus.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

using namespace quorvel;
using platform::GlobalHotKeys;
using platform::linux_backend::PortalGlobalHotKeys;
using platform::linux_backend::SessionGlobalHotKeys;
using platform::linux_backend::X11GlobalHotKeys;
using Standing = HotKeyManager::Standing;

namespace {

constexpr int kN = 45;
constexpr unsigned kControlOption = 0x1800;

// Compared with the captured log as a whole line, so a change of wording in the code must be
// repeated here. It names no combination and fits whichever one was registered.
const QString kGrabLimits =
    QStringLiteral("Quorvel: the global shortcut is an X11 key grab through XWayland: it sees only keys typed into X11 windows.");
// Ends in the symbols for control-option-N, so it fits only tests that register that combination.
const QString kNoShortcut = QStringLiteral("Quorvel: no global shortcut in this session (neither a desktop portal nor an "
                                           "X display offers one): \u2303\u2325N is off.");

// How the simulated portal answers a registration.
enum class Portal { absent, grants, declines, failsLater };

struct Fixture {
    // `keys` takes ownership of both simulations; the plain pointers remain so that the tests can
    // steer and inspect them. They are declared before `keys` because its initialiser wraps them.
    Fixture(SessionGlobalHotKeys::Session session, Portal portal)
        : log(platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>()))
        , portalKeys(new test::SimulatedGlobalHotKeys)
        , grabKeys(new test::SimulatedGlobalHotKeys)
        , keys(session, std::unique_ptr<GlobalHotKeys>(portalKeys), std::unique_ptr<GlobalHotKeys>(grabKeys))
        , manager(keys)
    {
        // An absent portal refuses within the register call itself, so nothing becomes pending
        // even though answersLater is set below.
        if (portal == Portal::absent)
            portalKeys->holdElsewhere(kN, kControlOption, GlobalHotKeys::unavailable);
        portalKeys->answersLater = true;
        // Without an X display the grab cannot be had.
        if (!session.xDisplay)
            grabKeys->holdElsewhere(kN, kControlOption, X11GlobalHotKeys::noDisplay);
        manager.onFire = [this] { ++fired; };
    }

    // The portal's answer to its pending registration, if it has one.
    void answer(Portal portal)
    {
        // Nothing is pending when the portal was not asked, as on plain X11, or refused at once,
        // so the table test can call this for its rows without distinction.
        if (portalKeys->pending.empty())
            return;
        const auto ref = portalKeys->pending.begin()->first;
        switch (portal) {
        case Portal::grants:
            portalKeys->settle(ref, GlobalHotKeys::noError);
            break;
        case Portal::declines:
            // declined is the user's decision and final, while unavailable below sends the
            // registration on to the grab.
            portalKeys->settle(ref, GlobalHotKeys::declined);
            break;
        case Portal::failsLater:
            portalKeys->settle(ref, GlobalHotKeys::unavailable);
            break;
        case Portal::absent:
            break;
        }
    }

    // Tells which simulation holds a combination now. The portal is looked at first, so "grab"
    // also means that the portal holds nothing.
    QString holder() const
    {
        if (!portalKeys->registered.empty())
            return QStringLiteral("portal");
        if (!grabKeys->registered.empty())
            return QStringLiteral("grab");
        return QStringLiteral("none");
    }

    test::VirtualScheduler clock;
    test::CapturingLog* log;
    // Valid only as long as `keys`, which owns both objects.
    test::SimulatedGlobalHotKeys* portalKeys;
    test::SimulatedGlobalHotKeys* grabKeys;
    SessionGlobalHotKeys keys;
    HotKeyManager manager;
    int fired = 0;
};

} // namespace

// Makes Portal known to Qt's meta-type system for the table's Portal column. The macro belongs at
// global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Portal)

class SessionGlobalHotKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSessionDecidesWhoLendsTheShortcut_data()
    {
        QTest::addColumn<bool>("xDisplay");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<Portal>("portal");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<Standing>("standing");
        QTest::addColumn<QStringList>("log");
        // An X server sees every key: the portal is never asked, even where it would grant.
        QTest::newRow("X11") << true << false << Portal::grants << "grab" << Standing::registered << QStringList();
        // Both flags set means an X display on a Wayland desktop. Only here are both backends
        // usable, so only these rows can show the portal being preferred and the grab replacing
        // it.
        QTest::newRow("XWayland, portal grants") << true << true << Portal::grants << "portal" << Standing::registered
                                                 << QStringList();
        QTest::newRow("XWayland, no portal") << true << true << Portal::absent << "grab" << Standing::registered
                                             << QStringList({kGrabLimits});
        // The portal first accepts the request and fails later; the outcome and the single log
        // line match those of a portal that was absent from the start.
        QTest::newRow("XWayland, portal without shortcuts")
            << true << true << Portal::failsLater << "grab" << Standing::registered << QStringList({kGrabLimits});
        // The user's no is not overridden by a grab.
        QTest::newRow("XWayland, user declines")
            << true << true << Portal::declines << "none" << Standing::refused
            << QStringList({QStringLiteral("Quorvel: could not register \u2303\u2325N \u2014 the desktop declined it.")});
        QTest::newRow("Wayland, portal grants") << false << true << Portal::grants << "portal" << Standing::registered
                                                << QStringList();
        QTest::newRow("Wayland, no portal") << false << true << Portal::absent << "none" << Standing::unavailable
                                            << QStringList({kNoShortcut});
        // The late failure passes on to the grab, which is refused for want of an X display. Only
        // then does the manager log its one line and become unavailable.
        QTest::newRow("Wayland, portal without shortcuts")
            << false << true << Portal::failsLater << "none" << Standing::unavailable << QStringList({kNoShortcut});
        QTest::newRow("no display at all") << false << false << Portal::absent << "none" << Standing::unavailable
                                           << QStringList({kNoShortcut});
    }

    void theSessionDecidesWhoLendsTheShortcut()
    {
        QFETCH(bool, xDisplay);
        QFETCH(bool, wayland);
        QFETCH(Portal, portal);
        QFETCH(QString, holder);
        QFETCH(Standing, standing);
        QFETCH(QStringList, log);
        Fixture f({xDisplay, wayland}, portal);

        // The result is not checked because it differs between rows; standing and log below carry
        // the verdict.
        f.manager.registerHotKey(HotKeyCombo::controlOptionN);
        f.answer(portal);

        QCOMPARE(f.holder(), holder);
        QCOMPARE(f.manager.standing(), standing);
        QCOMPARE(f.log->lines, log);
        // With no holder there is no backend to press on. Otherwise the press goes to the holder
        // and must come through SessionGlobalHotKeys to the manager.
        if (holder == QStringLiteral("none"))
            return;
        (holder == QStringLiteral("portal") ? f.portalKeys : f.grabKeys)->press(kN, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 1);
    }

    void aPendingRegistrationShowsNoWarningAndCanBeWithdrawn()
    {
        // The portal exists but is left unanswered: the fixture acts only on `absent`, and this
        // test does not call answer().
        Fixture f({true, true}, Portal::grants);
        f.manager.registerHotKey(HotKeyCombo::controlOptionN);
        QCOMPARE(f.manager.standing(), Standing::pending);
        QVERIFY(!f.manager.isRegistered());

        f.manager.unregister();
        // The journal says withdraw instead of unregister, since the portal had not yet granted
        // the combination.
        QCOMPARE(f.portalKeys->journal, QStringList({"register 45 0x1800", "withdraw 45 0x1800"}));
        QCOMPARE(f.manager.standing(), Standing::off);
        QVERIFY(f.log->lines.isEmpty());
    }

    void aPortalFoundMissingIsNotAskedAgain()
    {
        Fixture f({true, true}, Portal::absent);
        f.manager.registerHotKey(HotKeyCombo::controlOptionN);
        f.manager.registerHotKey(HotKeyCombo::controlSpace);

        // The missing portal is remembered: control-space goes straight to the grab and leaves no
        // second entry here.
        QCOMPARE(f.portalKeys->journal, QStringList({"register 45 0x1800"}));
        // The grab takes over the first combination, releases it on the switch, then takes the
        // second. Its limits are logged once although it was used twice.
        QCOMPARE(f.grabKeys->journal, QStringList({"register 45 0x1800", "unregister 45 0x1800", "register 49 0x1000"}));
        QCOMPARE(f.log->lines, QStringList({kGrabLimits}));
    }

    void aSessionThePortalLosesFallsBackToTheGrab()
    {
        Fixture f({true, true}, Portal::grants);
        f.manager.registerHotKey(HotKeyCombo::controlOptionN);
        f.answer(Portal::grants);
        // Once granted, the reference moves to the registered map, and settling it again below
        // plays the loss of a working session.
        const auto ref = f.portalKeys->registered.begin()->first;

        f.portalKeys->settle(ref, PortalGlobalHotKeys::sessionClosed);

        // The grab takes the same combination over without a new call to the manager, which still
        // counts as registered and fires on the grab's press.
        QCOMPARE(f.holder(), QStringLiteral("grab"));
        QCOMPARE(f.manager.standing(), Standing::registered);
        f.grabKeys->press(kN, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 1);
    }

    // The real portal backend on a bus of the test's own, and a grab without an X display: the manager
    // ends unavailable with one log line when no portal answers, and fires on the portal's activation
    // when one does.
    void theRealPortalBackendOnAWaylandOnlySession()
    {
        test::VirtualScheduler clock;
        test::PrivateSessionBus bus;
        QVERIFY(bus.isRunning());
        auto* log = platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>());
        // Used by both halves of the test, which is why the first connection must be fully gone
        // before the second opens.
        const QString clientName = QStringLiteral("session-keys-client");
        {
            // The null connection leaves the grab without an X display, so the portal's outcome
            // alone decides.
            SessionGlobalHotKeys keys({false, true},
                                      std::make_unique<PortalGlobalHotKeys>(QDBusConnection::connectToBus(bus.address(), clientName)),
                                      std::make_unique<X11GlobalHotKeys>(nullptr, 0));
            HotKeyManager manager(keys);
            manager.registerHotKey(HotKeyCombo::controlOptionN);
            QTRY_COMPARE(manager.standing(), Standing::unavailable);
            QCOMPARE(log->lines, QStringList({kNoShortcut}));
        }
        // Comes after the block so that the backend's own hold on the connection has ended. The
        // next connectToBus then opens a fresh connection under the same name.
        QDBusConnection::disconnectFromBus(clientName);

        // Published only now, so the first half really found no portal on the bus. A missing
        // portal is remembered, so the second half needs a new SessionGlobalHotKeys to ask again.
        test::FakeShortcutsPortal portal(bus.address(), QStringLiteral("session-keys-portal"));
        QVERIFY(portal.isPublished());
        // The same capturing log serves both halves; without clearing it, the line from the first
        // would fail the last check.
        log->lines.clear();
        SessionGlobalHotKeys keys({false, true},
                                  std::make_unique<PortalGlobalHotKeys>(QDBusConnection::connectToBus(bus.address(), clientName)),
                                  std::make_unique<X11GlobalHotKeys>(nullptr, 0));
        HotKeyManager manager(keys);
        int fired = 0;
        manager.onFire = [&fired] { ++fired; };
        manager.registerHotKey(HotKeyCombo::controlOptionN);
        QTRY_COMPARE(manager.standing(), Standing::registered);

        // The id is built from the manager's signature and the number 1, so the activation matches
        // the shortcut that was bound. The wait below drains the virtual clock on each try,
        // because the press may reach the queue only after several turns of the event loop.
        portal.activate(portal.openSessions.value(0), PortalGlobalHotKeys::shortcutId({platform::fourCharCode("QRVL"), 1}));

        // The bus is read by the event loop, the press then handed on through the virtual main queue.
        QTRY_VERIFY((clock.runUntilIdle(), fired == 1));
        QVERIFY(log->lines.isEmpty());
    }
};

QUORVEL_TEST(SessionGlobalHotKeysTest)
#include "tst_SessionGlobalHotKeys.moc"
