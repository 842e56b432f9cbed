/*
 * Checks how the battery level becomes a rounded percentage, a fill width and a colour, and when
 * the pill and the bolt appear, animate and ask for a redraw. The arithmetic is tested through
 * static functions, with no widget. The widget tests write a reading into the simulated power
 * source with `setBattery` and then call `battery.refresh()`, because the views follow the model
 * and the first call alone changes only the source. Animations advance only when the virtual clock
 * is stepped, so a check can look at a chosen moment.
 */
#include "ColumnsFixture.h"

#include "modules/BatteryBolt.h"
#include "modules/BatteryView.h"
#include "notch/surface/CollapsedContent.h"
#include "support/TestRegistry.h"

#include <QPainter>
#include <QTest>

using namespace quorvel;

// The header's battery pill and the collapsed strip's breathing bolt.
class BatteryViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::columnsPlatform(); }
    // Qt Test calls this before each test function and again before each data row, so a preference
    // changed by one case does not reach the next.
    void init() { test::resetLook(); }

    void thePercentageRoundsHalvesUp_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<int>("percent");
        QTest::newRow("0.875") << 0.875 << 88;
        // Half a percent must become 1. Rounding halves to the even number would give 0 here,
        // while 87.5 would give 88 under either rule, so this row tells the two apart.
        QTest::newRow("0.005") << 0.005 << 1;
        QTest::newRow("0.004") << 0.004 << 0;
        QTest::newRow("full") << 1.0 << 100;
        QTest::newRow("0.199") << 0.199 << 20;
    }

    void thePercentageRoundsHalvesUp()
    {
        QFETCH(double, level);
        QFETCH(int, percent);
        QCOMPARE(BatteryView::percent(level), percent);
    }

    void theFillTakesTheColourOfTheState_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<bool>("pluggedIn");
        QTest::addColumn<QColor>("color");
        const QColor dimWhite = QColor::fromRgbF(1, 1, 1, 0.85);
        // The rows fix an order of precedence. Charging wins over a low level, and being plugged
        // in is enough for green even when no charge flows. Only a battery running on its own can
        // turn red, and only strictly below 0.2: 0.19 is red, 0.2 is already white.
        QTest::newRow("charging while low") << 0.1 << true << true << BatteryView::green;
        QTest::newRow("held at a limit") << 0.8 << false << true << BatteryView::green;
        QTest::newRow("low on battery") << 0.19 << false << false << BatteryView::red;
        QTest::newRow("at the threshold") << 0.2 << false << false << dimWhite;
        QTest::newRow("half") << 0.5 << false << false << dimWhite;
    }

    void theFillTakesTheColourOfTheState()
    {
        QFETCH(double, level);
        QFETCH(bool, charging);
        QFETCH(bool, pluggedIn);
        QFETCH(QColor, color);
        // Comparing `rgba()` looks at the 8-bit channels, alpha included, so the finer rounding
        // inside QColor cannot fail the test.
        QCOMPARE(BatteryView::fillColor(level, charging, pluggedIn).rgba(), color.rgba());
    }

    void anEmptyBatteryStillShowsASliverOfFill()
    {
        // The three results fit a track of 24 inside a body of 28, scaled by the level: 0.5 gives
        // 12 and 1 gives 24. Level 0 would give nothing, so a floor of 2 applies.
        QCOMPARE(BatteryView::fillWidth(28, 0), 2.0);
        QCOMPARE(BatteryView::fillWidth(28, 0.5), 12.0);
        QCOMPARE(BatteryView::fillWidth(28, 1), 24.0);
    }

    void withoutAPowerSourceThereIsNoPill()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.platform.power->setSources({});
        panel.battery.refresh();
        QVERIFY(!panel.battery.isPresent());
        QWidget host;
        auto* view = new BatteryView(panel.battery, &host);
        // A child widget counts as visible only when its parent is shown. Without this call the
        // next check would pass even if the view had not hidden itself.
        host.show();
        QVERIFY(!view->isVisible());
        // The same view has to come back by itself once the refreshed model reports a source;
        // nobody calls `show` on it here.
        panel.setBattery(0.5, false, false);
        panel.battery.refresh();
        QVERIFY(view->isVisible());
    }

    void thePillDrawsTheLevelInItsColourAndTheSweepRunsOnlyWhileCharging()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setBattery(0.15, false, false);
        panel.battery.refresh();
        BatteryView view(panel.battery);
        view.resize(view.sizeHint());
        view.show();
        QVERIFY(!view.sweepRunning());
        const int heightHint = view.sizeHint().height();
        QVERIFY(heightHint >= 23 && heightHint <= 26);

        QImage low = test::rendered(view);
        // The fill's middle row is red on the low battery.
        const int middle = low.height() / 2;
        // Column 12 has to hit the narrow fill of a 15% battery. If the pill's padding or text
        // moves, this probe point must move with it, here and in the charging picture below.
        QCOMPARE(QColor(low.pixel(12, middle)).red() > 200 && QColor(low.pixel(12, middle)).green() < 100, true);

        // Taken before the charger is connected, as the hint grows once the bolt needs its place.
        const int narrow = view.sizeHint().width();
        panel.setBattery(0.15, true, true);
        panel.battery.refresh();
        // Lets the change to the charging look play out in virtual time before the width and the
        // colour are read.
        test::runFrames(clock, 0.6);
        QVERIFY(view.sweepRunning());
        QVERIFY(view.sizeHint().width() > narrow); // room for the bolt
        view.resize(view.sizeHint());
        const QImage charging = test::rendered(view);
        QVERIFY(QColor(charging.pixel(12, middle)).green() > 150);

        // Hiding must stop the sweep although the battery is still charging, and showing must
        // start it again without a new reading.
        view.hide();
        QVERIFY(!view.sweepRunning());
        view.show();
        QVERIFY(view.sweepRunning());
        // Plugged in but not charging: the fill would still be green, but the sweep follows the
        // charging flag alone.
        panel.setBattery(0.15, false, true);
        panel.battery.refresh();
        QVERIFY(!view.sweepRunning());
    }

    void theLevelRollsItsDigits()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setBattery(0.41, false, false);
        panel.battery.refresh();
        BatteryView view(panel.battery);
        view.resize(view.sizeHint());
        view.show();
        panel.setBattery(0.42, false, false);
        panel.battery.refresh();
        // About three frames, short enough to catch the digits between 41 and 42. A change drawn
        // at once would make this picture equal to the settled one.
        test::runFrames(clock, 0.05);
        const QImage rolling = test::rendered(view);
        test::runFrames(clock, 1.0);
        const QImage settled = test::rendered(view);
        QVERIFY(rolling != settled);
    }

    void theBoltBreathesOnlyOnScreen()
    {
        test::VirtualScheduler clock;
        BatteryBolt bolt;
        QCOMPARE(bolt.opacity(), BatteryBolt::restOpacity);
        bolt.setOnScreen(true);
        // Half a breath takes about 0.9 seconds: the opacity is near its peak after the first
        // stretch and back near its lowest point after the second. Changing the pulse's period
        // means changing both stretches.
        test::runFrames(clock, 0.9);
        QVERIFY(bolt.opacity() > 0.95);
        test::runFrames(clock, 0.9);
        QVERIFY(bolt.opacity() < 0.45);
        bolt.setOnScreen(false);
        QVERIFY(!bolt.isPulsing());
        // The ticker is shared, so a bolt that stayed registered would keep it running with
        // nothing to draw.
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void theCollapsedStripBreathesItsBoltOnlyWhileItShowsTheChargingHint()
    {
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setBattery(0.5, true, true);
        panel.battery.refresh();
        CollapsedContent strip(nullptr, &panel.battery);
        strip.setShowBattery(true);
        // The battery is charging already, so only the missing `setOnScreen(true)` keeps the bolt
        // still. Both conditions are needed, and the steps below take each one away in turn.
        QVERIFY(!strip.bolt().isPulsing());
        strip.setOnScreen(true);
        QVERIFY(strip.bolt().isPulsing());
        panel.setBattery(0.5, false, true);
        panel.battery.refresh();
        QVERIFY(!strip.bolt().isPulsing());
        panel.setBattery(0.5, true, true);
        panel.battery.refresh();
        QVERIFY(strip.bolt().isPulsing());
        strip.setOnScreen(false);
        QVERIFY(!strip.bolt().isPulsing());
        QVERIFY(!AnimationTicker::shared().isRunning());
    }

    void theCollapsedStripRedrawsOnlyWhenItsHintChanges_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("charging");
        QTest::addColumn<int>("redraws");
        // Every row starts from 0.5 and not charging. Going to 0.3 alters the level but not the
        // hint, so no redraw is due; 0.1 crosses the low mark, and charging brings another hint.
        QTest::newRow("the same reading again") << 0.5 << false << 0;
        QTest::newRow("a lower level above the low mark") << 0.3 << false << 0;
        QTest::newRow("below the low mark") << 0.1 << false << 1;
        QTest::newRow("charging") << 0.5 << true << 1;
    }

    void theCollapsedStripRedrawsOnlyWhenItsHintChanges()
    {
        QFETCH(double, level);
        QFETCH(bool, charging);
        QFETCH(int, redraws);
        test::VirtualScheduler clock;
        test::PanelFixture panel;
        panel.setBattery(0.5, false, false);
        panel.battery.refresh();
        CollapsedContent strip(nullptr, &panel.battery);
        strip.setShowBattery(true);
        int changes = 0;
        // Installed after the strip has its first reading and its battery switch, so the count
        // holds only what the reading below causes.
        strip.setOnChange([&] { ++changes; });
        panel.setBattery(level, charging, charging);
        panel.battery.refresh();
        QCOMPARE(changes, redraws);
        panel.battery.refresh(); // the next scan reads the same
        QCOMPARE(changes, redraws);
    }
};

QUORVEL_TEST(BatteryViewsTest)
#include "tst_BatteryViews.moc"
