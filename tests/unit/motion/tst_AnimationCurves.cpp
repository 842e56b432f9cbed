#include "design/AnimatedValue.h"
#include "design/AnimationCurve.h"
#include "design/AnimationTicker.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace quorvel;

class AnimationCurvesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void springsSettleOnTheirTarget_data()
    {
        QTest::addColumn<double>("damping");
        QTest::addColumn<bool>("overshoots");
        QTest::newRow("bouncy 0.5") << 0.5 << true;
        // A damped spring overshoots by exp(-pi * d / sqrt(1 - d * d)): about 16 of 100 at 0.5 but
        // only about 0.15 at 0.9. That is why the comparison below uses a margin as small as 1e-6.
        QTest::newRow("panel 0.9") << 0.9 << true;
        QTest::newRow("critical 1.0") << 1.0 << false;
        QTest::newRow("overdamped 1.5") << 1.5 << false;
    }

    void springsSettleOnTheirTarget()
    {
        QFETCH(double, damping);
        QFETCH(bool, overshoots);
        const AnimationCurve curve(Animation::spring(0.4, damping), 0, 100, 0);
        double peak = 0;
        double t = 0;
        AnimationCurve::Sample s = curve.sample(0);
        // The limit of 10 seconds makes a spring that never rests fail the check below instead of
        // looping for ever.
        while (!s.finished && t < 10) {
            t += 1.0 / 120;
            s = curve.sample(t);
            peak = std::max(peak, s.value);
        }
        QVERIFY2(s.finished, "the spring never came to rest");
        // Compared with the target itself: a finished sample must not keep a small remainder.
        QCOMPARE(s.value, 100.0);
        QVERIFY(t < 4.0); // settles within a few responses
        QCOMPARE(peak > 100.0 + 1e-6, overshoots);
        // Roughly the response time: most of the way there after one response.
        QVERIFY(curve.sample(0.4).value > 80);
    }

    void easedCurvesHitTheirEndsExactly()
    {
        const AnimationCurve ease(Animation::easeInOut(0.2), 10, 20, 0);
        QCOMPARE(ease.sample(0).value, 10.0);
        QVERIFY(qAbs(ease.sample(0.1).value - 15.0) < 1e-6); // symmetric curve: halfway at half time
        // A quarter of the time on a straight line would give 10 + 10 / 4 = 12.5.
        QVERIFY(ease.sample(0.05).value < 12.5);             // slow start
        QVERIFY(ease.sample(0.2).finished);
        QCOMPARE(ease.sample(0.2).value, 20.0);
        const AnimationCurve linear(Animation::linear(1.2), 0, 1, 0);
        // 0.3 of 1.2 seconds is a quarter of the way.
        QVERIFY(qAbs(linear.sample(0.3).value - 0.25) < 1e-9);
    }

    // Ease-out starts at full pace and slows into the end: ahead of the straight line all the way,
    // never past the target, and on it exactly at the end.
    void easeOutLeadsAndSettlesWithoutOvershoot()
    {
        const AnimationCurve ease(Animation::easeOut(0.2), 10, 20, 0);
        QCOMPARE(ease.sample(0).value, 10.0);
        double previous = 10;
        for (double t = 0.01; t < 0.2; t += 0.01) {
            const AnimationCurve::Sample s = ease.sample(t);
            QVERIFY(!s.finished);
            // The straight line covers 10 in 0.2 seconds, which is 50 a second: at 0.1 it stands
            // at 15, and the curve must be above it.
            QVERIFY2(s.value > 10 + 50 * t, qPrintable(QString::number(t)));
            QVERIFY(s.value > previous && s.value < 20);
            previous = s.value;
        }
        QVERIFY(ease.sample(0.1).value > 16.5); // two thirds of the way at half time
        QVERIFY(ease.sample(0.2).finished);
        QCOMPARE(ease.sample(0.2).value, 20.0);
    }

    void delayHoldsTheStartValue()
    {
        const AnimationCurve curve(Animation::spring(0.3, 1.0).withDelay(0.15), 0, 1, 0);
        // 0.1 is still inside the delay of 0.15; 0.3 is 0.15 seconds into the spring.
        QCOMPARE(curve.sample(0.1).value, 0.0);
        QVERIFY(curve.sample(0.3).value > 0.1);
    }

    void retargetingKeepsValueAndVelocityContinuous()
    {
        test::VirtualScheduler clock;
        AnimatedValue value(0);
        value.animateTo(100, Animation::spring(0.4, 0.9));
        clock.advance(0.1);
        const double before = value.value();
        const double velocityBefore = value.velocity();
        QVERIFY(before > 0 && before < 100);
        QVERIFY(velocityBefore > 0);
        value.animateTo(0, Animation::spring(0.32, 1.0));
        // No time has passed since the new target was set, so the value must be exactly the same.
        QCOMPARE(value.value(), before);
        clock.advance(1.0 / 60); // one frame
        // Still moving up for a moment: the old velocity carries into the new spring.
        QVERIFY(value.value() > before);
        clock.advance(3);
        QCOMPARE(value.value(), 0.0);
        QVERIFY(!value.isAnimating());
    }

    void tickerRunsOnlyWhileSomethingMoves()
    {
        test::VirtualScheduler clock;
        AnimationTicker& ticker = AnimationTicker::shared();
        int frames = 0;
        AnimatedValue value(0);
        value.setOnFrame([&] { ++frames; });
        // A precondition as much as a check: it fails if an earlier animation is still on the
        // shared ticker.
        QVERIFY(!ticker.isRunning());
        value.animateTo(1, Animation::easeInOut(0.2));
        QVERIFY(ticker.isRunning());
        clock.advance(0.5);
        QVERIFY(!ticker.isRunning());
        // At 60 frames a second 0.2 seconds hold 12 frames; 10 leaves room for the first and last.
        QVERIFY(frames >= 10); // about one per display frame over 0.2 s
        const int settled = frames;
        clock.advance(5);
        QCOMPARE(frames, settled);
        // A ticker at rest must not leave a timer queued, or it would keep waking the application.
        QCOMPARE(clock.pendingCount(), 0);
    }

    // Work asked for after a frame sees every value of that frame stepped, runs once however often
    // it was asked for in the frame, runs at once outside a frame and not at all once its owner is gone.
    void afterFrameRunsOnceEveryValueHasStepped()
    {
        test::VirtualScheduler clock;
        AnimationTicker& ticker = AnimationTicker::shared();
        AnimatedValue first(0);
        AnimatedValue second(0);
        QObject owner;
        auto gone = std::make_unique<QObject>();
        std::vector<std::pair<double, double>> seen;
        int goneRuns = 0;
        bool pending = false;
        auto ask = [&] {
            if (pending)
                return;
            pending = true;
            ticker.afterFrame(&owner, [&] {
                pending = false;
                seen.emplace_back(first.value(), second.value());
            });
            ticker.afterFrame(gone.get(), [&] { ++goneRuns; });
        };
        bool dropOwner = false;
        first.setOnFrame(ask);
        second.setOnFrame([&] {
            ask();
            if (dropOwner)
                gone.reset(); // after asking in this frame, before the frame ends
        });
        first.animateTo(1, Animation::linear(0.5));
        second.animateTo(1, Animation::linear(0.5));
        seen.clear();
        clock.advance(1.0 / 60);
        QCOMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0].first, first.value());
        QCOMPARE(seen[0].second, second.value());
        QVERIFY(seen[0].second > 0);
        QCOMPARE(goneRuns, 1);
        dropOwner = true;
        clock.advance(1.0 / 60);
        QCOMPARE(seen.size(), std::size_t(2));
        QVERIFY(!gone);
        QCOMPARE(goneRuns, 1);
        bool ranAtOnce = false;
        ticker.afterFrame(&owner, [&] { ranAtOnce = true; });
        QVERIFY(ranAtOnce);
        first.setOnFrame({});
        second.setOnFrame({});
    }

    void instantAnimationsJumpToTheEnd()
    {
        test::VirtualScheduler clock;
        AnimationTicker::shared().setInstantAnimations(true);
        AnimatedValue value(0);
        value.animateTo(42, Animation::spring(0.4, 0.9));
        // Switched back before the checks, because a failing QCOMPARE returns at once and would
        // leave instant mode on for later tests.
        AnimationTicker::shared().setInstantAnimations(false);
        QCOMPARE(value.value(), 42.0);
        QVERIFY(!value.isAnimating());
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void destroyedValuesLeaveTheTicker()
    {
        test::VirtualScheduler clock;
        {
            AnimatedValue value(0);
            value.animateTo(1, Animation::linear(1));
            QVERIFY(AnimationTicker::shared().isRunning());
        }
        // The value was destroyed in mid-animation, so its destructor has to take it off the
        // ticker.
        QVERIFY(!AnimationTicker::shared().isRunning());
        // Runs past the end of the animation, so a frame still aimed at the destroyed value would
        // be triggered here.
        clock.advance(2);
    }
};

QUORVEL_TEST(AnimationCurvesTest)
#include "tst_AnimationCurves.moc"
