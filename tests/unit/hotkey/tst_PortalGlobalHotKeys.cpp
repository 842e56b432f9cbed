/*
 * Runs PortalGlobalHotKeys over real D-Bus messages on a private bus, with FakeShortcutsPortal as
 * the other side. One bus serves the whole class, while portals and clients are made per test on
 * connections of their own. A registration returns at once as pending and its outcome comes later
 * through the settled handler, so the tests wait with the QTRY macros, which keep the event loop
 * reading the bus. What the fake portal recorded is then compared with what the client was told.
 */
#include "FakeShortcutsPortal.h"
#include "platform/linux/PortalGlobalHotKeys.h"
#include "support/PrivateSessionBus.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <memory>
#include <utility>

using namespace quorvel;
using platform::fourCharCode;
using platform::GlobalHotKeys;
using platform::HotKeyIdentifier;
using platform::linux_backend::PortalGlobalHotKeys;
using platform::linux_backend::PortalShortcut;

namespace {

// The portal knows a shortcut by a text id, and this identifier becomes "qrvl-1": the signature in
// lower case, then the number.
constexpr HotKeyIdentifier kOurs{fourCharCode("QRVL"), 1};
constexpr int kN = 45;
constexpr unsigned kControlOption = 0x1800;

using Settled = std::pair<GlobalHotKeys::HotKeyRef, GlobalHotKeys::Status>;

// The backend on its own connection to the private bus, keeping what it settles and what is pressed.
struct Client {
    Client(const QString& address, const QString& name)
        : name(name)
        , backend(std::make_unique<PortalGlobalHotKeys>(QDBusConnection::connectToBus(address, name)))
        , keys(*backend)
    {
        // Both handlers capture `this`, so a Client must stay at its address; client() therefore
        // returns it behind a unique_ptr.
        keys.installPressedHandler([this](HotKeyIdentifier identifier) { pressed.append(identifier); });
        keys.installSettledHandler([this](GlobalHotKeys::HotKeyRef ref, GlobalHotKeys::Status status) {
            settled.append({ref, status});
        });
    }
    ~Client()
    {
        // The backend goes first because its destructor still sends Close for open sessions over
        // this connection. Qt also keeps a connection open as long as a QDBusConnection object
        // refers to it, so dropping the name alone would not end it.
        backend.reset();
        QDBusConnection::disconnectFromBus(name);
    }

    QString name;
    std::unique_ptr<PortalGlobalHotKeys> backend;
    // Refers to the object owned by `backend`, which must be declared earlier for that reason.
    // After backend.reset() this reference must not be used.
    PortalGlobalHotKeys& keys;
    QList<Settled> settled;
    QList<HotKeyIdentifier> pressed;
};

} // namespace

class PortalGlobalHotKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PrivateSessionBus> bus;
    // Counts across the whole class, so a name is not used twice. Qt finds connections by name,
    // and a repeated one would put portal and client on the same connection instead of on two
    // peers.
    int connections = 0;

    QString nextName() { return QStringLiteral("shortcuts-test-%1").arg(++connections); }
    std::unique_ptr<test::FakeShortcutsPortal> publishPortal()
    {
        return std::make_unique<test::FakeShortcutsPortal>(bus->address(), nextName());
    }
    std::unique_ptr<Client> client() { return std::make_unique<Client>(bus->address(), nextName()); }

private Q_SLOTS:
    // Qt Test calls this before the first test and runs none of them if it fails, so the helpers
    // above can use `bus` without checking it.
    void initTestCase()
    {
        bus = std::make_unique<test::PrivateSessionBus>();
        QVERIFY2(bus->isRunning(), "dbus-daemon did not start");
    }

    void cleanupTestCase() { bus.reset(); }

    void bindsTheCombinationAndDeliversOnlyItsActivation_data()
    {
        QTest::addColumn<bool>("answersBeforeReply");
        QTest::newRow("answer after the reply") << false;
        // Here the response is on the bus before the client has read the request path from the
        // method's reply. A client that began listening only after that reply would miss the
        // response and stay pending.
        QTest::newRow("answer before the reply") << true;
    }

    void bindsTheCombinationAndDeliversOnlyItsActivation()
    {
        QFETCH(bool, answersBeforeReply);
        auto portal = publishPortal();
        QVERIFY(portal->isPublished());
        portal->answersBeforeReply = answersBeforeReply;
        auto c = client();

        // noError together with pending says only that the asking has begun. Nothing can have
        // settled by the next lines, even with the quick portal, because the event loop has not
        // run since.
        const auto registration = c->keys.registerHotKey(kN, kControlOption, kOurs);

        QCOMPARE(registration.status, GlobalHotKeys::noError);
        QVERIFY(registration.hotKey);
        QVERIFY(registration.pending);
        QVERIFY(c->settled.isEmpty());
        QTRY_COMPARE(c->settled, QList<Settled>({{*registration.hotKey, GlobalHotKeys::noError}}));
        QCOMPARE(portal->createOptions.size(), 1);
        // The two tokens name the request and the session in advance, which is what lets the
        // client listen before the reply arrives.
        QVERIFY(!portal->createOptions.at(0).value("handle_token").toString().isEmpty());
        QVERIFY(!portal->createOptions.at(0).value("session_handle_token").toString().isEmpty());
        QCOMPARE(portal->openSessions.size(), 1);
        const QString session = portal->openSessions.at(0);
        QCOMPARE(portal->boundSessions, QStringList({session}));
        // One bind call with one shortcut. Key 45 with 0x1800 becomes the trigger "CTRL+ALT+n":
        // 0x1000 gives CTRL, 0x800 gives ALT, and the key name comes last.
        QCOMPARE(portal->boundShortcuts,
                 QList<QList<PortalShortcut>>({{{QStringLiteral("qrvl-1"),
                                                 {{"description", QStringLiteral("Open and close the notch panel")},
                                                  {"preferred_trigger", QStringLiteral("CTRL+ALT+n")}}}}}));

        // Another shortcut id, and ours in a session that is not ours, are someone else's presses.
        portal->activate(session, QStringLiteral("qrvl-2"));
        portal->activate(QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/other"), QStringLiteral("qrvl-1"));
        // Sent last on purpose: D-Bus keeps the order of messages from one sender, so the two
        // foreign activations have been read and passed over by the time this one is counted.
        portal->activate(session, QStringLiteral("qrvl-1"));
        QTRY_COMPARE(c->pressed.size(), 1);
        QCOMPARE(c->pressed.at(0), kOurs);
    }

    void triggerNamesTheCombination_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("control option N") << 45 << 0x1800u << "CTRL+ALT+n";
        QTest::newRow("control space") << 49 << 0x1000u << "CTRL+space";
        QTest::newRow("option space") << 49 << 0x800u << "ALT+space";
        QTest::newRow("control option space") << 49 << 0x1800u << "CTRL+ALT+space";
        QTest::newRow("a key without a name") << 12 << 0x1000u << "";
        // The same key and modifiers as the first row plus bit 0x10000, so the outcome turns on
        // that bit alone.
        QTest::newRow("a modifier without a name") << 45 << (0x1800u | 0x10000u) << "";
    }

    void triggerNamesTheCombination()
    {
        QFETCH(int, keyCode);
        QFETCH(uint, modifiers);
        QFETCH(QString, trigger);
        // trigger() needs no bus and returns an optional; value_or turns a missing one into a
        // default QString, so the rows can compare plain text.
        QCOMPARE(PortalGlobalHotKeys::trigger(keyCode, modifiers).value_or(QString()), trigger);
    }

    void aCombinationWithoutATriggerIsRefusedWithoutAsking()
    {
        auto portal = publishPortal();
        auto c = client();
        // Key 12 has no trigger name, so the refusal comes back in the return value: no reference,
        // nothing pending, and no settled call to wait for.
        const auto registration = c->keys.registerHotKey(12, 0x1000, kOurs);
        QCOMPARE(registration.status, PortalGlobalHotKeys::unsupportedCombination);
        QVERIFY(!registration.hotKey);
        QVERIFY(!registration.pending);
        // Gives the event loop a turn, so that a request sent by mistake has a chance to reach the
        // portal before its record is checked.
        QTest::qWait(0);
        QVERIFY(portal->createOptions.isEmpty());
    }

    void aPortalThatCannotHelpSettlesAsItsStatus_data()
    {
        QTest::addColumn<bool>("portalPresent");
        QTest::addColumn<uint>("createResponse");
        QTest::addColumn<uint>("bindResponse");
        QTest::addColumn<bool>("bindsNothing");
        QTest::addColumn<int>("status");
        QTest::newRow("no portal on the bus") << false << 0u << 0u << false << GlobalHotKeys::unavailable;
        QTest::newRow("session refused") << true << 2u << 0u << false << GlobalHotKeys::unavailable;
        // A cancelled binding and a shortcut missing from a successful answer both count as the
        // user's no and settle as declined. Failures of the portal itself settle as unavailable.
        // Callers depend on the difference: SessionGlobalHotKeys tries the X11 grab after
        // unavailable but not after declined.
        QTest::newRow("user cancelled the binding") << true << 0u << 1u << false << GlobalHotKeys::declined;
        QTest::newRow("binding failed") << true << 0u << 2u << false << GlobalHotKeys::unavailable;
        QTest::newRow("our shortcut left out") << true << 0u << 0u << true << GlobalHotKeys::declined;
    }

    void aPortalThatCannotHelpSettlesAsItsStatus()
    {
        QFETCH(bool, portalPresent);
        QFETCH(uint, createResponse);
        QFETCH(uint, bindResponse);
        QFETCH(bool, bindsNothing);
        QFETCH(int, status);
        auto portal = portalPresent ? publishPortal() : nullptr;
        if (portal) {
            // The answers must be set before the client registers, since the portal reads them
            // while it handles the calls.
            portal->createResponse = createResponse;
            portal->bindResponse = bindResponse;
            portal->bindsNothing = bindsNothing;
        }
        auto c = client();

        const auto registration = c->keys.registerHotKey(kN, kControlOption, kOurs);

        QVERIFY(registration.pending);
        QTRY_COMPARE(c->settled, QList<Settled>({{*registration.hotKey, status}}));
        // A session the portal did open is given back, and nothing is left to unregister.
        if (portal)
            QTRY_VERIFY(portal->openSessions.isEmpty());
        // Settling with a failure has already dropped the registration, so its reference is
        // unknown from then on.
        QCOMPARE(c->keys.unregisterHotKey(*registration.hotKey), PortalGlobalHotKeys::unknownHotKey);
    }

    void unregisteringClosesTheSessionAndStopsThePresses()
    {
        auto portal = publishPortal();
        auto c = client();
        const auto registration = c->keys.registerHotKey(kN, kControlOption, kOurs);
        QTRY_COMPARE(c->settled.size(), 1);
        // The session path is noted while the session is open, to compare it with the closed one
        // and to press its shortcut afterwards.
        const QString session = portal->openSessions.value(0);

        QCOMPARE(c->keys.unregisterHotKey(*registration.hotKey), GlobalHotKeys::noError);

        // unregisterHotKey returns before the portal has seen the Close call, which arrives only
        // once the event loop runs.
        QTRY_COMPARE(portal->closedSessions, QStringList({session}));
        portal->activate(session, QStringLiteral("qrvl-1"));
        // A later registration's own answer shows the activation above has been read.
        c->keys.registerHotKey(kN, kControlOption, kOurs);
        QTRY_COMPARE(c->settled.size(), 2);
        QVERIFY(c->pressed.isEmpty());
    }

    void withdrawingWhilePendingClosesTheSessionOnceNamed()
    {
        auto portal = publishPortal();
        auto c = client();
        const auto registration = c->keys.registerHotKey(kN, kControlOption, kOurs);

        // No event has been processed since registering, so the client does not yet have the
        // portal's answer naming the session. The withdrawal is accepted now, and the Close
        // follows when that answer comes.
        QCOMPARE(c->keys.unregisterHotKey(*registration.hotKey), GlobalHotKeys::noError);

        QTRY_COMPARE(portal->closedSessions.size(), 1);
        // A withdrawn registration stops after session creation: it goes on to no binding and
        // reports no outcome to the settled handler.
        QVERIFY(portal->boundShortcuts.isEmpty());
        QVERIFY(c->settled.isEmpty());
    }

    void aSessionThePortalEndsIsReportedLost()
    {
        auto portal = publishPortal();
        auto c = client();
        const auto registration = c->keys.registerHotKey(kN, kControlOption, kOurs);
        QTRY_COMPARE(c->settled.size(), 1);

        portal->closeFromPortal(portal->openSessions.value(0));

        // The same reference settles twice: first noError when it was bound, then sessionClosed
        // when the portal ended it. The second report also retires the reference, so unregistering
        // it gives unknownHotKey.
        QTRY_COMPARE(c->settled.size(), 2);
        QCOMPARE(c->settled.at(1), Settled(*registration.hotKey, PortalGlobalHotKeys::sessionClosed));
        QCOMPARE(c->keys.unregisterHotKey(*registration.hotKey), PortalGlobalHotKeys::unknownHotKey);
    }

    void quittingClosesTheOpenSessions()
    {
        auto portal = publishPortal();
        auto c = client();
        c->keys.registerHotKey(kN, kControlOption, kOurs);
        QTRY_COMPARE(c->settled.size(), 1);
        // Copied before the backend goes, because closing changes the portal's own list.
        const QStringList open = portal->openSessions;

        // Stands for the program quitting. `keys` dangles from here on, and the reset in Client's
        // destructor then finds an empty pointer and does nothing.
        c->backend.reset();

        QTRY_COMPARE(portal->closedSessions, open);
    }
};

QUORVEL_TEST(PortalGlobalHotKeysTest)
#include "tst_PortalGlobalHotKeys.moc"
