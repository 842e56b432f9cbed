/*
 * Runs the view model through hover, shortcut and activity events on a virtual clock and checks
 * two states that can differ: the one the panel shows and the one used for hit testing. The shown
 * state changes first; when the shape grows the click area follows at once, and when it shrinks it
 * trails behind by a fixed delay. Activities and shortcut presses reach the model through a queue,
 * so those tests run the clock until idle before looking. Settings and platform doubles are shared
 * by the tests, while clock and model are new in each.
 */
#include "design/AccessibilityPreferences.h"
#include "design/Motion.h"
#include "notch/ActivityCatalog.h"
#include "notch/HotKeyManager.h"
#include "notch/NotchGeometry.h"
#include "notch/NotchViewModel.h"
#include "platform/AccessibilityDisplayOptions.h"
#include "platform/GlobalHotKeys.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedLoginItem.h"
#include "support/SimulatedScreens.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

namespace {

// Builds an activity without the catalogue, so a test can choose kind, size, priority and duration
// freely. The defaults give a short-lived one of high priority; an infinite duration makes it
// resident.
LiveActivity activity(const QString& kind, PanelState::ActivitySize size, int priority = 100, double duration = 1.5)
{
    LiveActivity a;
    a.kind = kind;
    a.symbol = QStringLiteral("speaker.wave.2.fill");
    a.trailing = LiveActivity::Trailing::level(0.5);
    a.size = size;
    a.priority = priority;
    a.duration = duration;
    return a;
}

// A notched screen (185 x 32 notch), where peeks widen the shape.
NotchMetrics notchedMetrics()
{
    return NotchGeometry::metrics(test::SimulatedScreens::notched(QRectF(0, 0, 1512, 982), 32, 185));
}

} // namespace

class NotchStateMachineTest : public QObject {
    Q_OBJECT

    test::SimulatedAccessibilityOptions* a11y_ = nullptr;
    test::SimulatedGlobalHotKeys* hotKeys_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole class. The two pointers are kept so that tests can switch
        // the options and press keys later.
        const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
        a11y_ = platform.accessibilityOptions;
        hotKeys_ = platform.hotKeys;
    }

    void init()
    {
        // Undoes what the spring test changes: the first flag, which turns on reduced motion, and
        // the animation speed. Otherwise the expected springs would depend on the order of the
        // tests.
        a11y_->set(false, false);
        AppSettings::shared().setAnimationSpeed(1.0);
    }

    void hoverOpensAtOnceAndClosesAQuarterSecondAfterLeaving()
    {
        // Declared before the model, here and in the other tests, so that it is destroyed after
        // it.
        test::VirtualScheduler clock;
        NotchViewModel model;
        // Lets work queued during construction finish, so that what follows reacts to the test's
        // own events.
        clock.runUntilIdle();
        model.hoverChanged(true);
        QCOMPARE(model.panelState(), PanelState::expanded());
        QCOMPARE(model.hitTestState(), PanelState::expanded()); // grows at once
        QCOMPARE(model.stateAnimation(), Animation::spring(0.40, 0.9));

        model.hoverChanged(false);
        // Stops at 0.24 s and then 0.26 s, on either side of the 0.25 s close delay.
        clock.advance(0.24);
        QCOMPARE(model.panelState(), PanelState::expanded());
        clock.advance(0.02);
        QCOMPARE(model.panelState(), PanelState::collapsed());
        QCOMPARE(model.stateAnimation(), Animation::spring(0.32, 1.0));
        // The click area stays large while the shape closes, then follows.
        QCOMPARE(model.hitTestState(), PanelState::expanded());
        clock.advance(0.32); // the collapse ran at 0.25 s, so the trail ends at 0.59 s
        QCOMPARE(model.hitTestState(), PanelState::expanded());
        // The clock stood at 0.58 s before this step and reaches 0.60 s with it, past the end of
        // the 0.34 s trail.
        clock.advance(0.02);
        QCOMPARE(model.hitTestState(), PanelState::collapsed());
    }

    void briefExitChangesNothing()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.hoverChanged(true);
        // Attached after the opening, so a count of zero means that leaving and coming back
        // published nothing.
        QSignalSpy published(&model, &NotchViewModel::panelStateChanged);
        model.hoverChanged(false);
        clock.advance(0.2);
        model.hoverChanged(true);
        // Far beyond the quarter second: a close that the return had not cancelled would have run
        // by now.
        clock.advance(1);
        QCOMPARE(published.count(), 0);
        QCOMPARE(model.panelState(), PanelState::expanded());
    }

    void pinWhileHoveringLastsUntilTheHoverEnds()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.hoverChanged(true);
        model.hotKeyPressed();
        QVERIFY(model.isPinnedOpen());
        QCOMPARE(model.panelState(), PanelState::expanded());
        model.hoverChanged(false);
        // Reaching exactly 0.25 s is enough for the hover to end, and its end takes the pin with
        // it. A pin that survived would hold the panel open with no pointer on it.
        clock.advance(0.25);
        QVERIFY(!model.isPinnedOpen());
        QCOMPARE(model.panelState(), PanelState::collapsed());
    }

    void shortcutJustAfterLeavingKeepsCountingTheHover()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.hoverChanged(true);
        model.hoverChanged(false);
        clock.advance(0.1);
        model.hotKeyPressed(); // pins and cancels the pending hover end
        model.hotKeyPressed(); // unpins, but the pointer still counts as hovering
        clock.advance(5);
        // The first press cancelled the pending hover end and the second did not start it again,
        // so even after 5 s the hover still counts and keeps the panel open.
        QVERIFY(model.isHovering());
        QCOMPARE(model.panelState(), PanelState::expanded());
        // A new enter and leave starts a fresh quarter second, which is what finally closes the
        // panel.
        model.hoverChanged(true);
        model.hoverChanged(false);
        clock.advance(0.25);
        QCOMPARE(model.panelState(), PanelState::collapsed());
    }

    void shortcutTwiceOpensThenClosesWithTheLeavingSpring()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.hotKeyPressed();
        QCOMPARE(model.panelState(), PanelState::expanded());
        // With no hover to hold it open, unpinning closes the panel within the call, without the
        // close delay.
        model.hotKeyPressed();
        QCOMPARE(model.panelState(), PanelState::collapsed());
        QCOMPARE(model.stateAnimation(), Animation::spring(0.32, 1.0));
    }

    void activityArrivingWhileExpandedWaitsForTheClose()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.hoverChanged(true);
        // The infinite duration keeps the activity alive until the panel closes, however long the
        // hover lasts.
        model.activities().present(activity("timer.running", PanelState::ActivitySize::regular, 30,
                                            std::numeric_limits<double>::infinity()));
        clock.runUntilIdle();
        QCOMPARE(model.panelState(), PanelState::expanded());
        model.hoverChanged(false);
        clock.advance(0.25);
        // Closing goes to the state that is due at that moment, here the waiting activity's peek,
        // and not through collapsed first.
        QCOMPARE(model.panelState(), PanelState::activityPeek(PanelState::ActivitySize::regular));
    }

    void activityPeekFollowsTheArbiterOnTheMainQueue()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        // Needed for the trail checked below: without metrics the step from a peek to collapsed
        // does not count as shrinking.
        model.setMetrics(notchedMetrics());
        clock.runUntilIdle();
        model.activities().present(activity("system.hud", PanelState::ActivitySize::wide));
        QCOMPARE(model.panelState(), PanelState::collapsed()); // re-delivered later, not synchronously
        clock.runUntilIdle();
        QCOMPARE(model.panelState(), PanelState::activityPeek(PanelState::ActivitySize::wide));
        QCOMPARE(model.stateAnimation(), Animation::spring(0.28, 1.0));
        QCOMPARE(model.hitTestState(), model.panelState()); // growth: no trail
        clock.advance(1.5);                                 // expiry
        QCOMPARE(model.panelState(), PanelState::collapsed());
        QCOMPARE(model.hitTestState(), PanelState::activityPeek(PanelState::ActivitySize::wide));
        // A closing peek trails for 0.30 s, a little less than the 0.34 s after the expanded
        // panel.
        clock.advance(0.30);
        QCOMPARE(model.hitTestState(), PanelState::collapsed());
    }

    void trailsFollowTheShrinkRule_data()
    {
        QTest::addColumn<bool>("withMetrics");
        QTest::addColumn<PanelState>("from");
        QTest::addColumn<PanelState>("to");
        QTest::addColumn<bool>("shrinks");
        const auto wide = PanelState::activityPeek(PanelState::ActivitySize::wide);
        const auto regular = PanelState::activityPeek(PanelState::ActivitySize::regular);
        // With metrics the sizes decide: a wide peek measures 353 and a media peek 277, so this
        // shrinks, while 313 to 353 in the row for regular to wide does not.
        QTest::newRow("wide to media, notched") << true << wide << PanelState::mediaPeek() << true;
        QTest::newRow("collapsed to peek, notched") << true << PanelState::collapsed() << regular << false;
        QTest::newRow("regular to wide, notched") << true << regular << wide << false;
        QTest::newRow("expanded to peek, notched") << true << PanelState::expanded() << wide << true;
        // Without metrics two peek widths cannot be compared, so no shrink is assumed. Leaving the
        // expanded state counts as one even then, as the next row shows.
        QTest::newRow("wide to collapsed, no metrics") << false << wide << PanelState::collapsed() << false;
        QTest::newRow("expanded to collapsed, no metrics") << false << PanelState::expanded() << PanelState::collapsed() << true;
    }

    void trailsFollowTheShrinkRule()
    {
        QFETCH(bool, withMetrics);
        QFETCH(PanelState, from);
        QFETCH(PanelState, to);
        QFETCH(bool, shrinks);
        test::VirtualScheduler clock;
        NotchViewModel model;
        if (withMetrics)
            model.setMetrics(notchedMetrics());
        // Asks the rule directly; neither state is applied, so no trail is armed.
        QCOMPARE(model.isShrinking(from, to), shrinks);
    }

    void aSecondShrinkReArmsTheTrailAndAGrowthCancelsIt()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        model.setMetrics(notchedMetrics());
        clock.runUntilIdle();
        model.apply(PanelState::expanded());
        model.apply(PanelState::activityPeek(PanelState::ActivitySize::wide)); // trail 0.34
        clock.advance(0.2);
        model.apply(PanelState::mediaPeek()); // another shrink: trail 0.30 from now
        // Now at 0.4 s, past the 0.34 s at which the first trail would have ended. The click area
        // is still the expanded one, so the second shrink replaced that trail.
        clock.advance(0.2);
        QCOMPARE(model.hitTestState(), PanelState::expanded());
        // The second trail started at 0.2 s and ends at 0.5 s. The area then jumps from expanded
        // to the media peek and skips the wide one in between.
        clock.advance(0.1);
        QCOMPARE(model.hitTestState(), PanelState::mediaPeek());

        model.apply(PanelState::collapsed()); // shrink, trail pending
        model.apply(PanelState::activityPeek(PanelState::ActivitySize::wide)); // growth
        QCOMPARE(model.hitTestState(), PanelState::activityPeek(PanelState::ActivitySize::wide));
        // Long enough for the cancelled trail to have fired, which would have shrunk the click
        // area to collapsed under a visible peek.
        clock.advance(1);
        QCOMPARE(model.hitTestState(), PanelState::activityPeek(PanelState::ActivitySize::wide));
    }

    void applyingTheCurrentStateKeepsThePendingTrail()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        model.apply(PanelState::expanded());
        model.apply(PanelState::collapsed());
        // Starts counting after the collapse, so it sees just the repeated call.
        QSignalSpy animations(&model, &NotchViewModel::stateAnimationChanged);
        model.apply(PanelState::collapsed());
        QCOMPARE(animations.count(), 0);
        // The click area catches up 0.34 s after the collapse. Had the repeated call dropped the
        // trail, the area would have stayed expanded.
        clock.advance(0.34);
        QCOMPARE(model.hitTestState(), PanelState::collapsed());
    }

    void springsFollowTheSpeedAndReduceMotion()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        clock.runUntilIdle();
        // Speed divides the time and leaves the damping alone: 0.40 / 2.0 = 0.20, still with 0.9.
        AppSettings::shared().setAnimationSpeed(2.0);
        model.apply(PanelState::expanded());
        QCOMPARE(model.stateAnimation(), Animation::spring(0.20, 0.9));

        a11y_->set(true, false);
        model.apply(PanelState::collapsed());
        QCOMPARE(model.stateAnimation(), Motion::reduced());
        // The click-area delay is fixed whatever the animation.
        clock.advance(0.33);
        QCOMPARE(model.hitTestState(), PanelState::expanded());
        // Together with the 0.33 s before it this makes 0.34 s, the same trail as at normal speed
        // with full motion.
        clock.advance(0.01);
        QCOMPARE(model.hitTestState(), PanelState::collapsed());
    }

    void theRegisteredShortcutTogglesThePinOnTheMainQueue()
    {
        test::VirtualScheduler clock;
        // Set before the model is created, so that the shortcut is registered once the queue has
        // run.
        AppSettings::shared().setHotKeyEnabled(true);
        AppSettings::shared().setHotKeyCombo(HotKeyCombo::controlOptionN);
        NotchViewModel model;
        clock.runUntilIdle();
        QVERIFY(HotKeyManager::shared().isRegistered());
        hotKeys_->press(45, 0x1800);
        // The press is queued, so the pin must not have changed yet.
        QVERIFY(!model.isPinnedOpen());
        clock.runUntilIdle();
        QVERIFY(model.isPinnedOpen());
        QCOMPARE(model.panelState(), PanelState::expanded());

        AppSettings::shared().setHotKeyEnabled(false);
        // Switching the setting off unregisters within the call; the queue is not run in between.
        QVERIFY(!HotKeyManager::shared().isRegistered());
        hotKeys_->press(45, 0x1800);
        clock.runUntilIdle();
        // The pin is a toggle, so a press that still got through would have released it. Staying
        // pinned shows that the key no longer arrives.
        QVERIFY(model.isPinnedOpen());
    }
};

QUORVEL_TEST(NotchStateMachineTest)
#include "tst_NotchStateMachine.moc"
