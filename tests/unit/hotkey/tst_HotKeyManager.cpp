/*
 * Drives HotKeyManager on a simulated key backend and a virtual clock, so a test decides when a
 * press arrives and when queued work runs. A test registers combinations, presses keys on the
 * simulation, then drains the clock, because a press reaches onFire only through the main queue.
 * Three records are compared afterwards: the simulation's journal for the order of backend calls,
 * the signal spy for changes of isRegistered, and the captured log for what was reported.
 */
#include "notch/HotKeyManager.h"
#include "platform/Platform.h"
#include "support/CapturingLog.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using platform::fourCharCode;
using platform::HotKeyIdentifier;

namespace {

constexpr int kN = 45;
constexpr int kSpace = 49;
// Modifier bits add up: control 0x1000 plus option 0x800 gives 0x1800. The journal prints the same
// hex values, so the strings the tests compare depend on them.
constexpr unsigned kControl = 0x1000;
constexpr unsigned kControlOption = 0x1800;

// A manager on a simulated keyboard and the virtual clock, counting how often `onFire` ran.
struct Fixture {
    Fixture()
        : log(platform::install<platform::SystemLog>(std::make_unique<test::CapturingLog>()))
        , manager(keys)
        , registeredChanges(&manager, &HotKeyManager::isRegisteredChanged)
    {
        manager.onFire = [this] { ++fired; };
    }

    // Declaration order is construction order here: the manager takes `keys` and the spy takes the
    // manager, so both must follow what they refer to. Destruction runs the other way and takes
    // the spy down before the manager. `log` is a plain pointer, since the capturing log itself
    // was handed to install().
    test::VirtualScheduler clock;
    test::CapturingLog* log;
    test::SimulatedGlobalHotKeys keys;
    HotKeyManager manager;
    QSignalSpy registeredChanges;
    int fired = 0;
};

// Turns the recorded emissions into the sequence of values they carried, so a test can check the
// transitions and not just their number.
QList<bool> published(const QSignalSpy& spy)
{
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.at(0).toBool();
    return values;
}

} // namespace

class HotKeyManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void switchingCombinationsReleasesTheOldOneFirst()
    {
        Fixture f;
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionN));
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlSpace));

        // The old combination is given back before the new one is requested, so the backend does
        // not hold two at once.
        QCOMPARE(f.keys.journal, QStringList({"register 45 0x1800", "unregister 45 0x1800", "register 49 0x1000"}));
        // The switch passes through false: on for the first combination, off at its release, on
        // again for the second.
        QCOMPARE(published(f.registeredChanges), QList<bool>({true, false, true}));
        QVERIFY(f.manager.isRegistered());

        f.keys.press(kN, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 0);
        f.keys.press(kSpace, kControl);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 1);
    }

    void aRefusedCombinationIsReportedAndLeavesTheShortcutOff()
    {
        Fixture f;
        // Makes the simulation refuse control-space with status 10, the number that reappears in
        // the log line below.
        f.keys.holdElsewhere(kSpace, kControl, 10);
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionN));

        // Releasing the old combination comes before asking for the new one, so a refusal leaves
        // neither. The manager does not go back to control-option-N, and the press of it below
        // fires nothing.
        QVERIFY(!f.manager.registerHotKey(HotKeyCombo::controlSpace));

        QVERIFY(!f.manager.isRegistered());
        QCOMPARE(published(f.registeredChanges), QList<bool>({true, false}));
        QCOMPARE(f.log->lines, QStringList({QStringLiteral(
                                   "Quorvel: could not register \u2303Space \u2014 another app likely owns it (status 10).")}));
        f.keys.press(kN, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 0);
    }

    void unregisteringAfterAFailureChangesNothingAndKeepsTheHandler()
    {
        Fixture f;
        f.keys.holdElsewhere(kSpace, kControl, 10);
        QVERIFY(!f.manager.registerHotKey(HotKeyCombo::controlSpace));
        const QStringList journalAfterFailure = f.keys.journal;

        f.manager.unregister();

        QCOMPARE(f.keys.journal, journalAfterFailure);
        QVERIFY(!f.manager.isRegistered());
        // The refused attempt never turned the manager on, so neither it nor the unregister has a
        // change to announce.
        QCOMPARE(f.registeredChanges.count(), 0);
        QCOMPARE(f.log->lines.count(), 1);
        // Registering again reuses the handler installed the first time, and it still delivers.
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionN));
        QCOMPARE(f.keys.handlers.size(), size_t(1));
        f.keys.press(kN, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 1);
    }

    void unregisterReleasesTheCombination()
    {
        Fixture f;
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::optionSpace));
        f.manager.unregister();

        // Option alone is 0x800, the modifier value used for the press below as well.
        QCOMPARE(f.keys.journal, QStringList({"register 49 0x800", "unregister 49 0x800"}));
        QVERIFY(!f.manager.isRegistered());
        QCOMPARE(published(f.registeredChanges), QList<bool>({true, false}));
        f.keys.press(kSpace, 0x800);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 0);
    }

    // A desktop that answers later: the late answer decides, and one about a combination already
    // replaced changes nothing.
    void aLateAnswerSettlesOnlyTheCurrentRegistration()
    {
        Fixture f;
        f.keys.answersLater = true;
        // Registering returns true although the answer is still open; only standing() tells
        // pending from registered.
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionN));
        const auto first = f.keys.pending.begin()->first;
        QCOMPARE(f.manager.standing(), HotKeyManager::Standing::pending);
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlSpace));
        // Read after the switch, so this is the reference of control-space; the first one was kept
        // above because its answer is still to come.
        const auto second = f.keys.pending.begin()->first;

        // The answer for the replaced control-option-N arrives now. Were it taken for the current
        // registration, standing would leave pending and a refusal would be logged.
        f.keys.settle(first, platform::GlobalHotKeys::declined);
        QCOMPARE(f.manager.standing(), HotKeyManager::Standing::pending);
        QVERIFY(f.log->lines.isEmpty());

        f.keys.settle(second, platform::GlobalHotKeys::noError);
        QCOMPARE(f.manager.standing(), HotKeyManager::Standing::registered);
        // One emission only: neither going pending, switching while pending nor the stale answer
        // was published.
        QCOMPARE(published(f.registeredChanges), QList<bool>({true}));
        f.keys.press(kSpace, kControl);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 1);

        // Lost later (the desktop ended it): off, said once, and nothing left to give back.
        f.keys.settle(second, platform::GlobalHotKeys::declined);
        QCOMPARE(f.manager.standing(), HotKeyManager::Standing::refused);
        QCOMPARE(f.log->lines, QStringList({QStringLiteral("Quorvel: could not register \u2303Space \u2014 the desktop declined it.")}));
        // The reference is already dead once the desktop has ended it, so unregister must not pass
        // it to the backend again.
        const QStringList journal = f.keys.journal;
        f.manager.unregister();
        QCOMPARE(f.keys.journal, journal);
    }

    void onlyOurSignatureFires_data()
    {
        QTest::addColumn<quint32>("signature");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("fires");
        QTest::newRow("ours") << fourCharCode("QRVL") << 1u << 1;
        // The number plays no part in the match: 7 fires just as 1 does, while a foreign signature
        // with number 1 does not.
        QTest::newRow("ours, another number") << fourCharCode("QRVL") << 7u << 1;
        QTest::newRow("another signature, our number") << fourCharCode("QRVM") << 1u << 0;
        QTest::newRow("the signature's letters reversed") << fourCharCode("LVRQ") << 1u << 0;
    }

    void onlyOurSignatureFires()
    {
        QFETCH(quint32, signature);
        QFETCH(quint32, id);
        QFETCH(int, fires);
        Fixture f;
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionN));

        // Hands the identifier straight to the handler instead of pressing a combination, so it
        // can differ from the one the manager registered.
        f.keys.deliver(HotKeyIdentifier{signature, id});
        f.clock.runUntilIdle();

        QCOMPARE(f.fired, fires);
    }

    void everyPressFiresOnceOnTheMainQueue()
    {
        Fixture f;
        QVERIFY(f.manager.registerHotKey(HotKeyCombo::controlOptionSpace));

        f.keys.press(kSpace, kControlOption);
        // Two presses before the queue runs must not be merged: the count goes from 0 to 2 in one
        // drain, then to 3 after the last press.
        f.keys.press(kSpace, kControlOption);
        QCOMPARE(f.fired, 0); // handed to the main queue, never run inside the system's callback
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 2);
        f.keys.press(kSpace, kControlOption);
        f.clock.runUntilIdle();
        QCOMPARE(f.fired, 3);
    }
};

QUORVEL_TEST(HotKeyManagerTest)
#include "tst_HotKeyManager.moc"
