/*
 * Runs the looping notch demonstration on a virtual clock and checks which phase, geometry and
 * pointer opacity it shows at chosen times. The timed tests build a clock, then accessibility
 * preferences over the options_ member, then the demonstration, so destruction runs in reverse and
 * the demonstration goes first. Showing it starts the cycle, and from there time moves only
 * through advance(). init() and cleanup() bracket each test because the animation ticker is shared
 * and would carry its setting into other tests.
 */
#include "design/AccessibilityPreferences.h"
#include "design/AnimationCurve.h"
#include "design/AnimationTicker.h"
#include "onboarding/NotchGestureDemo.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QAccessible>
#include <QTest>

using namespace quorvel;
using Phase = NotchGestureDemo::Phase;

// Lets a phase be the type of a test data column; it has to be declared before addColumn and
// QFETCH are instantiated with it.
Q_DECLARE_METATYPE(NotchGestureDemo::Phase)

class NotchGestureDemoTest : public QObject {
    Q_OBJECT

    test::SimulatedAccessibilityOptions options_;

private Q_SLOTS:
    void init()
    {
        // Values land on their targets at once, so only the demonstration's own timing is pending.
        AnimationTicker::shared().setInstantAnimations(true);
        // The first flag is Reduce Motion. options_ lives as long as the test object, so a test
        // that switched it on would otherwise hand it to the next one.
        options_.set(false, false);
    }
    // Qt Test calls this after a failed test too, so an early return from a check still resets the
    // ticker.
    void cleanup() { AnimationTicker::shared().setInstantAnimations(false); }

    void phasesFollowTheCycle_data()
    {
        // One cycle lasts 2.6 s with changes at 0.5, 1.8 and 2.3 s. Later rows add whole cycles:
        // the third starts at 5.2 s and idles from 7.5 s, so 7.55 s lies just inside that phase.
        QTest::addColumn<double>("at");
        QTest::addColumn<Phase>("phase");
        QTest::newRow("at once") << 0.0 << Phase::approaching;
        QTest::newRow("just before opening") << 0.49 << Phase::approaching;
        QTest::newRow("opens at 0.5 s") << 0.5 << Phase::open;
        QTest::newRow("still open") << 1.79 << Phase::open;
        QTest::newRow("leaves at 1.8 s") << 1.8 << Phase::leaving;
        QTest::newRow("idle at 2.3 s") << 2.3 << Phase::idle;
        QTest::newRow("next cycle at 2.6 s") << 2.6 << Phase::approaching;
        QTest::newRow("opens again at 3.1 s") << 3.1 << Phase::open;
        QTest::newRow("third cycle idles at 7.5 s") << 7.55 << Phase::idle;
    }

    void phasesFollowTheCycle()
    {
        QFETCH(double, at);
        QFETCH(Phase, phase);
        test::VirtualScheduler clock;
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        QCOMPARE(demo.phase(), Phase::idle);
        demo.show();
        clock.advance(at);
        QCOMPARE(demo.phase(), phase);
        QVERIFY(demo.drawsPointer());
    }

    void theOpenNotchIsTheMiniaturePanelAndScaleMultipliesIt()
    {
        test::VirtualScheduler clock;
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(2, a11y);
        // Twice the scale doubles the whole picture, and both notch shapes stay centred in the
        // width of 600: (600 - 200) / 2 = 200 closed and (600 - 480) / 2 = 60 open.
        QCOMPARE(demo.size(), QSize(600, 300));
        QCOMPARE(demo.notchRect(), QRectF(200, 0, 200, 40));
        demo.show();
        clock.advance(0.5);
        QCOMPARE(demo.notchRect(), QRectF(60, 0, 480, 148));
        QCOMPARE(demo.pointerOpacity(), 1.0);
        // Brings the total to 2.3 s, where the idle phase begins; with instant animations the fade
        // is over as soon as it starts.
        clock.advance(1.8);
        QCOMPARE(demo.pointerOpacity(), 0.0);
    }

    // The cycle's last step fades the pointer out over 0.2 s, fast at first and slowing into the end.
    void theLastStepFadesThePointerOutEasingOut()
    {
        // Undoes what init() set, since an instant fade would have no values in between to look
        // at.
        AnimationTicker::shared().setInstantAnimations(false);
        test::VirtualScheduler clock;
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        demo.show();
        // Stops just short of the 2.3 s step, so the pointer must still be fully opaque.
        clock.advance(2.3 - 1e-4);
        QCOMPARE(demo.pointerOpacity(), 1.0);
        clock.advance(0.1 + 2e-4); // the frame 0.1 s into the fade included
        const double expected = AnimationCurve(Animation::easeOut(0.2), 1, 0, 0).sample(0.1).value;
        QVERIFY2(qAbs(demo.pointerOpacity() - expected) < 1e-6, qPrintable(QString::number(demo.pointerOpacity())));
        QVERIFY(demo.pointerOpacity() < 0.4); // past halfway at half time
        clock.advance(0.1);
        QCOMPARE(demo.pointerOpacity(), 0.0);
        QCOMPARE(demo.phase(), Phase::idle);
    }

    void appearingTwiceStartsOneTimerAndDisappearingDropsThePendingSteps()
    {
        test::VirtualScheduler clock;
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        demo.show();
        const int pending = clock.pendingCount();
        QCOMPARE(pending, 4); // the cycle timer and three delayed steps
        // show() has already started the loop, so this second start must add nothing to the four
        // pending entries.
        demo.start();
        QCOMPARE(clock.pendingCount(), pending);
        clock.advance(1.0);
        QCOMPARE(demo.phase(), Phase::open);
        demo.hide();
        QVERIFY(!demo.isLooping());
        QCOMPARE(clock.pendingCount(), 0);
        // Far longer than a cycle: a step that survived hide() would have moved the phase on from
        // open.
        clock.advance(10);
        QCOMPARE(demo.phase(), Phase::open);
    }

    void reduceMotionStandsStillOpenWithoutThePointer()
    {
        test::VirtualScheduler clock;
        options_.set(true, false);
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        demo.show();
        QCOMPARE(demo.phase(), Phase::open);
        QVERIFY(!demo.isLooping());
        QVERIFY(!demo.drawsPointer());
        QCOMPARE(clock.pendingCount(), 0);

        // Turned off while shown: a cycle at once, then every 2.6 s.
        options_.set(false, false);
        QCOMPARE(demo.phase(), Phase::approaching);
        QVERIFY(demo.isLooping());
        clock.advance(2.6);
        QCOMPARE(demo.phase(), Phase::approaching);
    }

    void reduceMotionMidCycleShowsTheOpenPictureAndKeepsIt()
    {
        test::VirtualScheduler clock;
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        demo.show();
        // 2.0 s lies between 1.8 and 2.3 s, so the notch is closing when the option changes and
        // has to open again without waiting for a step.
        clock.advance(2.0);
        QCOMPARE(demo.phase(), Phase::leaving);
        options_.set(true, false);
        QCOMPARE(demo.phase(), Phase::open);
        QVERIFY(!demo.isLooping());
        clock.advance(10);
        QCOMPARE(demo.phase(), Phase::open);
    }

    void assistiveTechnologiesSeeOneLabelledElement()
    {
        AccessibilityPreferences a11y(options_);
        NotchGestureDemo demo(1, a11y);
        // Qt keeps ownership of the returned interface, so the test must not delete it.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&demo);
        QVERIFY(element);
        QCOMPARE(element->text(QAccessible::Name),
                 QStringLiteral("Demonstration: moving the pointer to the notch opens the panel."));
        QCOMPARE(element->childCount(), 0);
    }
};

QUORVEL_TEST(NotchGestureDemoTest)
#include "tst_NotchGestureDemo.moc"
