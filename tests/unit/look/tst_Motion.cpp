/*
 * Checks that scaled durations and entrance delays follow the animation speed within limits, and
 * that fixed animations do not. The speed sits in the shared settings, which the tests write and
 * the timing code reads. The storage and login item doubles are therefore installed before a test
 * first touches those settings, and the speed returns to 1.0 after each test.
 */
#include "design/Motion.h"
#include "design/Scaled.h"
#include "foundation/UserDefaults.h"
#include "platform/DefaultsStorage.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "preferences/AppSettings.h"
#include "support/MemoryDefaultsStorage.h"
#include "support/SimulatedLoginItem.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace quorvel;

// Speed-scaled timing reads the shared store, so these tests drive its animation speed.
class MotionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        platform::install<platform::DefaultsStorage>(std::make_unique<test::MemoryDefaultsStorage>());
        platform::install<platform::LoginItemService>(std::make_unique<test::SimulatedLoginItem>());
    }

    void cleanup() { AppSettings::shared().setAnimationSpeed(1.0); }

    void scaledDividesByTheLimitedSpeed_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("normal speed") << 1.0 << 0.4 << 0.4;
        QTest::newRow("double speed halves") << 2.0 << 0.4 << 0.2;
        QTest::newRow("half speed doubles") << 0.5 << 0.4 << 0.8;
        // The speed is limited to the range 0.25 to 3 before the division. 0.4 / 0.25 gives 1.6,
        // and speeds of 0.1, 0 and -2 end at the same value, so zero is never a divisor.
        QTest::newRow("slowest") << 0.25 << 0.4 << 1.6;
        QTest::newRow("below the slowest") << 0.1 << 0.4 << 1.6;
        QTest::newRow("zero") << 0.0 << 0.4 << 1.6;
        QTest::newRow("negative") << -2.0 << 0.4 << 1.6;
        QTest::newRow("fastest") << 3.0 << 0.3 << 0.1;
        QTest::newRow("above the fastest") << 10.0 << 0.4 << 0.4 / 3;
        QTest::newRow("infinite") << infinity << 0.3 << 0.1;
        // Not a number counts as the fastest speed, like infinity: 0.3 / 3 gives 0.1. Comparisons
        // with it are false, so a limit built from them needs care to end here.
        QTest::newRow("not a number") << nan << 0.3 << 0.1;
    }

    void scaledDividesByTheLimitedSpeed()
    {
        QFETCH(double, speed);
        QFETCH(double, base);
        QFETCH(double, expected);
        AppSettings::shared().setAnimationSpeed(speed);
        QCOMPARE(scaled(base), expected);
    }

    void entranceDelayStaggersUnlessMotionIsReduced_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("expected");
        QTest::newRow("first part") << 1.0 << 0 << false << 0.06;
        // The expected values fit 0.06 plus 0.03 for each index: 0.06 + 3 × 0.03 is 0.15. Double
        // speed halves the whole sum to 0.075.
        QTest::newRow("fourth part") << 1.0 << 3 << false << 0.15;
        QTest::newRow("fourth part, double speed") << 2.0 << 3 << false << 0.075;
        QTest::newRow("reduced motion") << 1.0 << 3 << true << 0.0;
        QTest::newRow("reduced motion, slow speed") << 0.25 << 5 << true << 0.0;
    }

    void entranceDelayStaggersUnlessMotionIsReduced()
    {
        QFETCH(double, speed);
        QFETCH(int, index);
        QFETCH(bool, reduceMotion);
        QFETCH(double, expected);
        AppSettings::shared().setAnimationSpeed(speed);
        QCOMPARE(Motion::entranceDelay(index, reduceMotion), expected);
    }

    void fixedAnimationsIgnoreTheSpeed()
    {
        // At this speed a scaled duration would stand out: 0.2 would shrink to about 0.067 and 1.2
        // to 0.4.
        AppSettings::shared().setAnimationSpeed(3.0);
        QCOMPARE(Motion::reduced(), Animation::easeInOut(0.2));
        QCOMPARE(Motion::chargeShimmer().duration, 1.2);
        QCOMPARE(Motion::chargeShimmer().curve, Animation::Curve::linear);
        // Equality must take the delay into account, or the comparison with easeInOut above would
        // miss a stray one.
        QVERIFY(!(Motion::reduced() == Motion::reduced().withDelay(0.1)));
    }
};

QUORVEL_TEST(MotionTest)
#include "tst_Motion.moc"
