/*
 * Drives the centre on a virtual clock and checks which activity is shown and when it goes away. A
 * presented activity with a finite duration competes for the current slot and is timed; one with
 * an infinite duration goes to the resident slot, without arbitration or expiry. What is showing
 * is the current activity if there is one, otherwise the resident. The tests present activities,
 * advance the clock to just before and just after a deadline, and compare ids, since equality
 * would not tell two similar readouts apart.
 */
#include "notch/ActivityCatalog.h"
#include "notch/LiveActivityCenter.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

using namespace quorvel;
using Entry = ActivityCatalog::Entry;
using Trailing = LiveActivity::Trailing;

namespace {

// These helpers take priority, kind and duration from the catalogue: the readout has 100, the
// charger, eject and finished timer 60, the output change and mount 30. Mount and eject share a
// kind. The arbitration rows rest on those values.
LiveActivity volume(double level) { return ActivityCatalog::make(Entry::volumeReadout, "speaker.wave.2.fill", {}, Trailing::level(level)); }
LiveActivity charger() { return ActivityCatalog::make(Entry::chargerPlugged, "bolt.fill", {}, Trailing::text("87%")); }
LiveActivity output() { return ActivityCatalog::make(Entry::audioOutputChanged, "headphones", QString("Studio"), {}); }
LiveActivity mounted(const QString& name) { return ActivityCatalog::make(Entry::driveMounted, "externaldrive.fill.badge.plus", name, {}); }
LiveActivity ejected(const QString& name) { return ActivityCatalog::make(Entry::driveEjected, "externaldrive.badge.checkmark", name, {}); }
LiveActivity timesUp() { return ActivityCatalog::make(Entry::countdownFinished, "bell.fill", QString("Time's up"), {}); }
// The resident among the helpers: its duration is infinite, so present() routes it to the other
// slot.
LiveActivity countdown() { return ActivityCatalog::makeCountdown("4:59", "timer", Trailing::text("4:59")); }

// A null id stands for no activity, so an empty slot can be compared in the same way as a filled
// one.
QUuid idOf(const std::optional<LiveActivity>& activity) { return activity ? activity->id : QUuid(); }

} // namespace

// The arbiter on the virtual clock: who wins the strip, for how long, and what shows underneath.
class LiveActivityCenterTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::VirtualScheduler> clock;
    // Declared after the clock and therefore destroyed before it, the same order that cleanup()
    // uses explicitly.
    std::unique_ptr<LiveActivityCenter> center;

private Q_SLOTS:
    void init()
    {
        // The clock comes first so that it exists for the centre's whole life, including its
        // construction.
        clock = std::make_unique<test::VirtualScheduler>();
        center = std::make_unique<LiveActivityCenter>();
    }
    void cleanup()
    {
        center.reset();
        clock.reset();
    }

    void aTransientActivityShowsForItsDurationThenClears()
    {
        QSignalSpy changes(center.get(), &LiveActivityCenter::currentChanged);
        const LiveActivity readout = volume(0.5);
        center->present(readout);
        QCOMPARE(idOf(center->showing()), readout.id);
        // The readout lasts 1.5 s. The two steps stop at 1.49 s and 1.51 s, one on each side of
        // the deadline.
        clock->advance(1.49);
        QCOMPARE(idOf(center->current()), readout.id);
        clock->advance(0.02);
        QVERIFY(!center->current());
        QVERIFY(!center->showing());
        // One signal for the arrival and one for the expiry.
        QCOMPARE(changes.count(), 2);
    }

    // The current activity is of `first`; `second` arrives 1 s later. Whoever is current afterwards
    // must be the expected one, with the clock of the one that won.
    void arbitration_data()
    {
        QTest::addColumn<LiveActivity>("first");
        QTest::addColumn<LiveActivity>("second");
        QTest::addColumn<bool>("secondWins");
        // The rule behind the rows: the newcomer wins if it has the same kind, or if its priority
        // is at least that of the current one. Here 30 meets 60 under another kind, so it is
        // dropped, not queued for later.
        QTest::newRow("lower priority, other kind: dropped") << charger() << output() << false;
        QTest::newRow("readout over the charger") << charger() << volume(0.3) << true;
        QTest::newRow("charger over an output change") << output() << charger() << true;
        QTest::newRow("eject over a mount of another drive") << mounted("Photos") << ejected("Backup") << true;
        // Priority 30 replaces 60 here because both are of the same kind; news about the same
        // subject supersedes the old whatever its rank.
        QTest::newRow("same kind, lower priority replaces") << ejected("Backup") << mounted("Photos") << true;
        QTest::newRow("equal priority, other kind replaces") << output() << mounted("Photos") << true;
        QTest::newRow("countdown end under the readout: dropped") << volume(0.8) << timesUp() << false;
    }
    void arbitration()
    {
        QFETCH(LiveActivity, first);
        QFETCH(LiveActivity, second);
        QFETCH(bool, secondWins);
        center->present(first);
        // One second is shorter than the shortest duration used, 1.5 s, so the first activity is
        // still current when the second arrives.
        clock->advance(1.0);
        center->present(second);

        const LiveActivity& winner = secondWins ? second : first;
        QCOMPARE(idOf(center->current()), winner.id);
        // The winner's clock: started at 0 for the first, at 1 s for the second.
        const double endsAt = secondWins ? 1.0 + second.duration : first.duration;
        // For the readout over the charger endsAt is 1.0 + 1.5 = 2.5, so the checks fall at 2.49 s
        // and 2.51 s. The charger's own end at 2.0 s lies before them, so a timer left over from
        // the loser would show up as an early clear.
        clock->advance(endsAt - 1.0 - 0.01);
        QCOMPARE(idOf(center->current()), winner.id);
        clock->advance(0.02);
        QVERIFY(!center->current());
    }

    void aBurstOfReadoutsKeepsTheLastOneUpForItsFullDuration()
    {
        // The presses are 1 s apart, less than the 1.5 s duration, so each replaces a readout
        // still on display. The last arrives at 5 s and must stay until 6.5 s, not until the end
        // of an earlier one.
        for (int press = 0; press < 5; ++press) {
            center->present(volume(press / 16.0));
            clock->advance(1.0);
        }
        const LiveActivity last = volume(5 / 16.0);
        center->present(last);
        clock->advance(1.49);
        QCOMPARE(idOf(center->current()), last.id);
        clock->advance(0.02);
        QVERIFY(!center->current());
    }

    void anExpiryNeverClearsAnEqualReplacement()
    {
        const LiveActivity first = volume(0.5);
        const LiveActivity again = volume(0.5);
        QCOMPARE(first, again); // equal by the rule, yet a different activity
        center->present(first);
        clock->advance(1.0);
        center->present(again);
        // Now at 1.6 s: the first would have ended at 1.5 s, while the second runs until 2.5 s. An
        // expiry that matched by equality would take the second for the first and clear it.
        clock->advance(0.6); // past the first one's end
        QCOMPARE(idOf(center->current()), again.id);
        clock->advance(1.0);
        QVERIFY(!center->current());
    }

    void aResidentActivityWaitsUnderTheCurrentOne()
    {
        QSignalSpy currentChanges(center.get(), &LiveActivityCenter::currentChanged);
        const LiveActivity readout = volume(0.5);
        center->present(readout);
        const LiveActivity running = countdown();
        // An infinite duration makes present() fill the resident slot, leaving the current readout
        // and its signal count untouched.
        center->present(running);

        QCOMPARE(idOf(center->resident()), running.id);
        QCOMPARE(idOf(center->current()), readout.id);
        QCOMPARE(idOf(center->showing()), readout.id);
        QCOMPARE(currentChanges.count(), 1);

        // Landing exactly on the deadline is enough to expire the readout, and the resident then
        // comes into view without being presented again.
        clock->advance(1.5);
        QVERIFY(!center->current());
        QCOMPARE(idOf(center->showing()), running.id);
    }

    void aResidentActivityIsNeitherArbitratedNorTimed()
    {
        center->present(volume(0.5));
        LiveActivity lowResident = countdown();
        // Against the readout's 100 a priority of 0 would lose any arbitration, so its acceptance
        // shows that none takes place.
        lowResident.priority = 0;
        center->present(lowResident);
        QCOMPARE(idOf(center->resident()), lowResident.id);

        LiveActivity minusInfinity = countdown();
        // The sign of the infinity does not matter. Treated as an ordinary duration, this one
        // would already be over.
        minusInfinity.duration = -std::numeric_limits<double>::infinity();
        center->present(minusInfinity);
        QCOMPARE(idOf(center->resident()), minusInfinity.id);

        clock->advance(3600);
        QCOMPARE(idOf(center->resident()), minusInfinity.id);
    }

    void dismiss_data()
    {
        QTest::addColumn<std::optional<QString>>("kind");
        QTest::addColumn<bool>("clears");
        // An optional without a value matches whatever is current; a given kind must equal that of
        // the current activity.
        QTest::newRow("any kind") << std::optional<QString>() << true;
        QTest::newRow("its kind") << std::optional<QString>("system.hud") << true;
        QTest::newRow("another kind") << std::optional<QString>("timer.done") << false;
    }
    void dismiss()
    {
        QFETCH(std::optional<QString>, kind);
        QFETCH(bool, clears);
        const LiveActivity running = countdown();
        center->setResident(running);
        const LiveActivity readout = volume(0.5);
        center->present(readout);

        center->dismiss(kind);
        QCOMPARE(idOf(center->current()), clears ? QUuid() : readout.id);
        // Dismissing concerns the current slot alone, so the resident survives and shows again
        // once the readout is gone.
        QCOMPARE(idOf(center->resident()), running.id);
        QCOMPARE(idOf(center->showing()), clears ? running.id : readout.id);
    }

    void dismissingWithNothingCurrentIsHarmless()
    {
        QSignalSpy changes(center.get(), &LiveActivityCenter::currentChanged);
        center->dismiss();
        center->dismiss(QString("system.hud"));
        QVERIFY(!center->current());
        QCOMPARE(changes.count(), 0);
    }

    void aDismissedActivityLeavesNoClockBehind()
    {
        center->present(volume(0.5));
        clock->advance(1.0);
        center->dismiss();
        const LiveActivity next = charger();
        center->present(next);
        // At 1.6 s the readout's deadline of 1.5 s has passed, while the charger, presented at 1.0
        // s, is due at 3.0 s. A timer that outlived dismiss() would clear the charger here.
        clock->advance(0.6); // where the dismissed readout would have ended
        QCOMPARE(idOf(center->current()), next.id);
    }

    void clearResidentMatchesTheKind()
    {
        const LiveActivity running = countdown();
        center->setResident(running);
        // Created after setResident() so that the first write is not counted.
        QSignalSpy changes(center.get(), &LiveActivityCenter::residentChanged);

        center->clearResident("timer.done");
        QCOMPARE(idOf(center->resident()), running.id);
        QCOMPARE(changes.count(), 0);

        center->clearResident("timer.running");
        QVERIFY(!center->resident());
        QCOMPARE(changes.count(), 1);

        // The slot is already empty, so a second clear changes nothing and sends no signal.
        center->clearResident("timer.running");
        QCOMPARE(changes.count(), 1);
    }

    void residentWritesNotifyOnlyWhenTheActivityChanges()
    {
        QSignalSpy changes(center.get(), &LiveActivityCenter::residentChanged);
        const LiveActivity tick = countdown();
        center->setResident(tick);
        center->setResident(tick);
        QCOMPARE(changes.count(), 1);
        // This one equals the last tick but has a new id, and still notifies. Resident writes are
        // therefore compared by id: the same object twice is skipped, a lookalike is not.
        center->setResident(countdown()); // the next tick: same look, new activity
        QCOMPARE(changes.count(), 2);
    }
};

QUORVEL_TEST(LiveActivityCenterTest)

#include "tst_LiveActivityCenter.moc"
