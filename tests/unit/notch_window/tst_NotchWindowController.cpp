/*
 * Checks where the notch window is placed and which part of it takes clicks, on simulated screens,
 * a simulated window shaper and a virtual clock. A test builds a view model and a controller on
 * it, has the controller build the panel, then changes a preference, the hover state or the
 * screens and compares rectangles. Some effects are there at once and others need the clock to
 * run, so the place of the clock calls between the steps matters. Settings and platform services
 * are shared by all tests, and init() puts back the values the expected numbers are based on.
 */
#include "notch/NotchPanel.h"
#include "notch/NotchViewModel.h"
#include "notch/NotchWindowController.h"
#include "notch/PassthroughHostingView.h"
#include "platform/AccessibilityDisplayOptions.h"
#include "platform/GlobalHotKeys.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "platform/WindowShaper.h"
#include "preferences/AppSettings.h"
#include "support/SimulatedPlatform.h"
#include "support/SimulatedAccessibilityOptions.h"
#include "support/SimulatedGlobalHotKeys.h"
#include "support/SimulatedLoginItem.h"
#include "support/SimulatedScreens.h"
#include "support/SimulatedWindowShaper.h"
#include "support/TestRegistry.h"
#include "support/VirtualScheduler.h"

#include <QTest>

#include <limits>

using namespace quorvel;

class NotchWindowControllerTest : public QObject {
    Q_OBJECT

    test::SimulatedScreens* screens_ = nullptr;
    test::SimulatedWindowShaper* shaper_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole class, so a test that changes a service, such as the
        // shaper's hosting, has to put it back itself.
        const test::SimulatedPlatform platform = test::SimulatedPlatform::install();
        screens_ = platform.screens;
        shaper_ = platform.shaper;
    }

    void init()
    {
        // The expected rectangles assume these values: three columns of settings at width 680 and
        // offset 0 on a 1920 x 1080 screen give a frame 800 wide at x (1920 - 800) / 2 = 560.
        AppSettings& settings = AppSettings::shared();
        settings.setPanelLayout(PanelLayout::columns);
        settings.setPanelWidth(680);
        settings.setPositionOffset(0);
        screens_->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1920, 1080))});
    }

    void panelSitsAtTheTopCentreAndFollowsTheThreePreferences()
    {
        test::VirtualScheduler clock;
        clock.runUntilIdle();
        NotchViewModel model;
        NotchWindowController controller(model);
        QVERIFY(model.metrics());
        QCOMPARE(model.metrics()->notchSize, QSizeF(240, 32));
        controller.buildPanel();
        // 680 wide panel + 120, expanded height 208 + 60, centred and touching the top.
        QCOMPARE(controller.panel()->geometry(), QRect(560, 0, 800, 268));

        AppSettings::shared().setPositionOffset(50);
        QCOMPARE(controller.panel()->geometry(), QRect(610, 0, 800, 268));
        AppSettings::shared().setPanelWidth(900);
        // The frame is now 900 + 120 = 1020 wide, so its centred x is (1920 - 1020) / 2 = 450, and
        // the offset of 50 still applies.
        QCOMPARE(controller.panel()->geometry(), QRect(50 + 450, 0, 1020, 268));
        AppSettings::shared().setPanelLayout(PanelLayout::focused);
        // The height follows the layout at once, but the width does not change until the clock
        // runs, so it is left out of this check.
        QCOMPARE(controller.panel()->geometry().height(), 232 + 60);
        clock.runUntilIdle(); // the layout switch snaps the width to 520
        // With 520 + 120 = 640 the half width is 320, which puts x at 50 + 960 - 320 = 690.
        QCOMPARE(controller.panel()->geometry(), QRect(50 + 960 - 320, 0, 640, 292));
    }

    // The view model sees the new width and layout too, not only the window.
    void theMetricsFollowTheWidthAndLayoutWithoutMeasuringAgain()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        NotchWindowController controller(model);
        AppSettings::shared().setPanelWidth(900);
        QCOMPARE(model.metrics()->size(PanelState::expanded()), QSizeF(900, 208));
        // The screen changes without a call to repositionOnActiveScreen(), so metrics that were
        // measured again on the layout change would show 1440 x 900.
        screens_->setScreens({test::SimulatedScreens::plain(QRectF(0, 0, 1440, 900))});
        AppSettings::shared().setPanelLayout(PanelLayout::focused);
        QCOMPARE(model.metrics()->size(PanelState::expanded()).height(), 232.0);
        QCOMPARE(model.metrics()->screen.frame, QRectF(0, 0, 1920, 1080)); // still the screen it measured
        clock.runUntilIdle();
    }

    void anOffsetOutOfReachStillLeavesTheNotchOnItsScreen_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("x");
        // 1920 wide, a 240 notch: at most (1920 - 240) / 2 = 840 either way from x 560.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 560;
        // NaN and infinity count as no offset, while a finite value, however large, is held at the
        // limit. At x 560 + 840 = 1400 the frame runs past the screen's right edge, but the notch,
        // 280 into the frame, spans 1680 to 1920 and stays fully visible.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 560;
        QTest::newRow("1e308") << 1e308 << 560 + 840;
        QTest::newRow("-1e9") << -1e9 << 560 - 840;
        QTest::newRow("3000") << 3000.0 << 560 + 840;
    }
    void anOffsetOutOfReachStillLeavesTheNotchOnItsScreen()
    {
        QFETCH(double, offset);
        QFETCH(int, x);
        test::VirtualScheduler clock;
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        AppSettings::shared().setPositionOffset(offset);
        QCOMPARE(controller.panel()->geometry(), QRect(x, 0, 800, 268));
    }

    void clickAreaIsTheHitTestShapeHangingFromTheTop()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        clock.runUntilIdle();
        PassthroughHostingView* host = controller.hostingView();
        // Coordinates are those of the panel, not of the screen: a 240 notch in an 800 frame
        // starts at (800 - 240) / 2 = 280. The points below lie inside it, to its left and under
        // its 32 pixels.
        QCOMPARE(controller.clickArea(), QRectF(280, 0, 240, 32));
        QVERIFY(host->hitTest(QPointF(400, 10)));
        QVERIFY(!host->hitTest(QPointF(100, 10)));
        QVERIFY(!host->hitTest(QPointF(400, 40)));

        controller.panel()->orderFront();
        QWindow* window = controller.panel()->windowHandle();
        QCOMPARE(shaper_->preparedPanels.count(window), 1);
        QCOMPARE(shaper_->inputRegions.value(window), QRegion(280, 0, 240, 32));
        model.hoverChanged(true);
        // Opening widens the click area without any clock step, to 680 x 208 at (800 - 680) / 2 =
        // 60. Closing is checked only after time has passed.
        QCOMPARE(controller.clickArea(), QRectF(60, 0, 680, 208));
        QCOMPARE(shaper_->inputRegions.value(window), QRegion(60, 0, 680, 208));
        model.hoverChanged(false);
        clock.advance(0.25 + 0.34);
        QCOMPARE(shaper_->inputRegions.value(window), QRegion(280, 0, 240, 32));
    }

    // XWayland: the window is only what takes clicks or is drawn, the content stays put on screen.
    void whereTheInputRegionPassesNoClicksTheWindowFollowsTheClickArea()
    {
        test::VirtualScheduler clock;
        // Has to be set before the panel is built. It is reset right after, and the panel goes on
        // behaving this way, so later changes to the shaper's hosting do not reach a panel that
        // exists.
        shaper_->hosting = {.bypassWindowManager = true, .windowFollowsClickArea = true, .trustLeaveEvents = true};
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        shaper_->hosting = {};
        NotchPanel* panel = controller.panel();
        PassthroughHostingView* host = controller.hostingView();
        QVERIFY(panel->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
        panel->orderFront();
        clock.runUntilIdle();
        QWindow* window = panel->windowHandle();

        // The frame stays 800 x 268 at x 560; the 240 x 32 notch and its one pixel of edge are covered.
        QCOMPARE(panel->frame(), QRect(560, 0, 800, 268));
        // One pixel is added left, right and below, but not above, where the notch touches the
        // screen's edge: 280 - 1 = 279, 240 + 2 = 242, 32 + 1 = 33.
        QCOMPARE(panel->geometry(), QRect(560 + 279, 0, 242, 33));
        QCOMPARE(host->size(), QSize(800, 268));
        // The view keeps its full size and is shifted left by as much as the window moved right.
        // Its point 280 lands on window x 1, which is screen x 839 + 1 = 840, the same place as in
        // the uncovered frame.
        QCOMPARE(host->mapTo(panel, QPoint(0, 0)), QPoint(-279, 0));
        // The region is relative to the smaller window, so it starts at 1, past the edge pixel,
        // instead of 280.
        QCOMPARE(shaper_->inputRegions.value(window), QRegion(1, 0, 240, 32));

        model.hoverChanged(true);
        clock.advance(1);
        // The same sum for the open panel: 60 - 1 = 59, 680 + 2 = 682 and 208 + 1 = 209.
        QCOMPARE(panel->geometry(), QRect(560 + 59, 0, 682, 209));
        QCOMPARE(shaper_->inputRegions.value(window), QRegion(1, 0, 680, 208));
        QCOMPARE(host->mapTo(panel, QPoint(0, 0)), QPoint(-59, 0));

        model.hoverChanged(false);
        clock.advance(0.25 + 1);
        QCOMPARE(panel->geometry(), QRect(560 + 279, 0, 242, 33));

        // A new place on screen moves the covered part with the frame.
        AppSettings::shared().setPositionOffset(50);
        clock.runUntilIdle();
        QCOMPARE(panel->frame(), QRect(610, 0, 800, 268));
        QCOMPARE(panel->geometry(), QRect(610 + 279, 0, 242, 33));
    }

    void onAnX11SessionTheWindowIsTheWholeFrame()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        controller.panel()->orderFront();
        // Hovering is what resizes the window in the test above. With the default hosting,
        // geometry and content must stay as they were.
        model.hoverChanged(true);
        clock.advance(1);
        QVERIFY(!controller.panel()->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
        QCOMPARE(controller.panel()->geometry(), QRect(560, 0, 800, 268));
        QCOMPARE(controller.hostingView()->mapTo(controller.panel(), QPoint(0, 0)), QPoint(0, 0));
    }

    void noScreenKeepsTheLastPlacement()
    {
        test::VirtualScheduler clock;
        NotchViewModel model;
        NotchWindowController controller(model);
        controller.buildPanel();
        const QRect before = controller.panel()->geometry();
        // No screens and an active index of -1: repositioning has nothing to measure, so both the
        // geometry and the model's metrics must survive it.
        screens_->setScreens({}, -1);
        controller.repositionOnActiveScreen();
        QCOMPARE(controller.panel()->geometry(), before);
        QVERIFY(model.metrics());
        screens_->setScreens({test::SimulatedScreens::plain(QRectF(1920, 0, 2560, 1440))});
        controller.repositionOnActiveScreen();
        // The new screen starts at x 1920, so its centre is 1920 + 1280 = 3200, and half the 800
        // frame to the left gives 2800. A position worked out without the screen's origin would
        // land on the wrong screen.
        QCOMPARE(controller.panel()->geometry(), QRect(1920 + 1280 - 400, 0, 800, 268));
    }
};

// As the class has Q_OBJECT and lives in this source file, the moc output is included after it.
QUORVEL_TEST(NotchWindowControllerTest)
#include "tst_NotchWindowController.moc"
