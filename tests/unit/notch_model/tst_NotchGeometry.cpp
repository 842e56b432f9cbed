/*
 * Checks the arithmetic that turns a screen description into panel geometry: the measured notch,
 * the size of the shape in a given state, the window around it and its position after a user
 * offset. A metrics value is built from a screen plus layout and panel width, and the later
 * results are derived from it. The last test covers the step before, picking the screen, and is
 * the one that feeds the simulated screens with data. Expected numbers are written out in the
 * rows, so a changed constant in the geometry shows up as a failing row.
 */
#include "notch/NotchGeometry.h"
#include "platform/Platform.h"
#include "platform/Screens.h"
#include "support/SimulatedScreens.h"
#include "support/TestRegistry.h"

#include <QTest>

#include <limits>
#include <memory>

using namespace quorvel;
using platform::ScreenInfo;
using test::SimulatedScreens;
using Size = PanelState::ActivitySize;

namespace {

// The monitor starts at x 1512, where the laptop ends, so the two share an edge that the pointer
// tests use.
const QRectF laptop(0, 0, 1512, 982);
const QRectF monitor(1512, 0, 2560, 1440);

ScreenInfo notched(double notchWidth, const QRectF& frame = laptop) { return SimulatedScreens::notched(frame, 32, notchWidth); }
ScreenInfo plain(const QRectF& frame = laptop, const QString& name = "External") { return SimulatedScreens::plain(frame, name); }

} // namespace

// The notch of a screen, the shape's size in each state, the fixed window frame and the screen the panel
// goes on. The sizes follow the layout and width the metrics were made for.
class NotchGeometryTest : public QObject {
    Q_OBJECT
    SimulatedScreens* screens = nullptr;

private Q_SLOTS:
    // Runs before every row, so no screen list or pointer carries over. The platform takes
    // ownership of the new object, and the raw pointer is refreshed to match.
    void init() { screens = platform::install<platform::Screens>(std::make_unique<SimulatedScreens>()); }

    void measuringAScreen_data()
    {
        QTest::addColumn<ScreenInfo>("screen");
        QTest::addColumn<QSizeF>("notch");
        QTest::addColumn<bool>("hardware");
        // The notch is measured as the gap between the two menu-bar areas. With a 185 notch on a
        // 1512 screen they are (1512 - 185) / 2 = 663.5 wide each; the variants below remove or
        // stretch them.
        ScreenInfo noAreas = notched(185);
        noAreas.auxiliaryTopLeftArea.reset();
        noAreas.auxiliaryTopRightArea.reset();
        ScreenInfo oneArea = notched(185);
        oneArea.auxiliaryTopRightArea.reset();
        ScreenInfo tallInset = notched(200);
        tallInset.safeAreaTopInset = 38;
        ScreenInfo overlapping = notched(185);
        overlapping.auxiliaryTopLeftArea->setWidth(1000);
        QTest::newRow("notch between the menu-bar areas") << notched(185) << QSizeF(185, 32) << true;
        // A gap of 150 is raised to the minimum width of 180.
        QTest::newRow("gap narrower than the minimum") << notched(150) << QSizeF(180, 32) << true;
        // The areas add up to 1000 + 663.5 = 1663.5, more than the 1512 of the screen. The gap is
        // then negative, and the same minimum of 180 catches it.
        QTest::newRow("areas wider than the screen") << overlapping << QSizeF(180, 32) << true;
        // Absent areas count as zero width, so the gap spans the whole screen. The inset alone
        // decides that this is a hardware notch.
        QTest::newRow("inset without menu-bar areas") << noAreas << QSizeF(1512, 32) << true;
        QTest::newRow("one area missing counts 0") << oneArea << QSizeF(1512 - 663.5, 32) << true;
        QTest::newRow("height is the inset") << tallInset << QSizeF(200, 38) << true;
        // Without an inset the notch is drawn at a default 240 x 32.
        QTest::newRow("no notch") << plain() << QSizeF(240, 32) << false;
    }
    void measuringAScreen()
    {
        QFETCH(ScreenInfo, screen);
        QFETCH(QSizeF, notch);
        QFETCH(bool, hardware);
        const NotchMetrics metrics = NotchGeometry::metrics(screen);
        QCOMPARE(metrics.notchSize, notch);
        QCOMPARE(metrics.hasHardwareNotch, hardware);
        QCOMPARE(metrics.screen, screen);
    }

    void shapeSizes_data()
    {
        QTest::addColumn<ScreenInfo>("screen");
        QTest::addColumn<PanelLayout>("layout");
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<PanelState>("state");
        QTest::addColumn<QSizeF>("size");
        const auto columns = PanelLayout::columns;
        const auto focused = PanelLayout::focused;
        QTest::newRow("notch collapsed") << notched(185) << columns << 680.0 << PanelState::collapsed() << QSizeF(185, 32);
        // A peek adds a set amount to the notch width: 92 for compact and media, 128 for regular,
        // 168 for wide. The height stays that of the notch.
        QTest::newRow("notch compact") << notched(185) << columns << 680.0 << PanelState::activityPeek(Size::compact) << QSizeF(277, 32);
        QTest::newRow("notch regular") << notched(185) << columns << 680.0 << PanelState::activityPeek(Size::regular) << QSizeF(313, 32);
        QTest::newRow("notch wide") << notched(185) << columns << 680.0 << PanelState::activityPeek(Size::wide) << QSizeF(353, 32);
        QTest::newRow("notch media") << notched(185) << columns << 680.0 << PanelState::mediaPeek() << QSizeF(277, 32);
        // The minimum applies before the peek is added: 120 becomes 180, and 180 + 168 = 348.
        QTest::newRow("minimum notch wide") << notched(120) << columns << 680.0 << PanelState::activityPeek(Size::wide) << QSizeF(348, 32);
        QTest::newRow("drawn collapsed") << plain() << columns << 680.0 << PanelState::collapsed() << QSizeF(240, 32);
        // A drawn notch does not grow for a peek, unlike a hardware one, where content has to sit
        // beside the cut-out.
        QTest::newRow("drawn wide keeps its size") << plain() << columns << 680.0 << PanelState::activityPeek(Size::wide) << QSizeF(240, 32);
        QTest::newRow("drawn media keeps its size") << plain() << columns << 680.0 << PanelState::mediaPeek() << QSizeF(240, 32);
        QTest::newRow("expanded columns") << notched(185) << columns << 680.0 << PanelState::expanded() << QSizeF(680, 208);
        QTest::newRow("expanded 520") << notched(185) << columns << 520.0 << PanelState::expanded() << QSizeF(520, 208);
        // Expanded, the shape is as wide as the panel but at least 40 wider than the notch: 500 +
        // 40 = 540 beats 520.
        QTest::newRow("expanded wider notch") << notched(500) << columns << 520.0 << PanelState::expanded() << QSizeF(540, 208);
        QTest::newRow("expanded drawn notch") << plain() << columns << 680.0 << PanelState::expanded() << QSizeF(680, 208);
        // The layout sets the expanded height, 208 for columns and 232 for one at a time; peeks do
        // not depend on it.
        QTest::newRow("expanded one at a time") << notched(185) << focused << 520.0 << PanelState::expanded() << QSizeF(520, 232);
        QTest::newRow("one at a time peek") << notched(185) << focused << 520.0 << PanelState::mediaPeek() << QSizeF(277, 32);
    }
    void shapeSizes()
    {
        QFETCH(ScreenInfo, screen);
        QFETCH(PanelLayout, layout);
        QFETCH(double, panelWidth);
        QFETCH(PanelState, state);
        QFETCH(QSizeF, size);
        QCOMPARE(NotchGeometry::metrics(screen, layout, panelWidth).size(state), size);
    }

    void windowFrame_data()
    {
        QTest::addColumn<ScreenInfo>("screen");
        QTest::addColumn<PanelLayout>("layout");
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<QRectF>("frame");
        // Centred on the screen, its top edge on the screen's top edge (y grows downwards).
        QTest::newRow("columns 680, 185 notch") << notched(185) << PanelLayout::columns << 680.0 << QRectF(356, 0, 800, 268);
        // The window is the expanded shape plus 120 in width and 60 in height, whatever the state:
        // 900 + 120 = 1020 and 208 + 60 = 268. Centring gives x = (1512 - 1020) / 2 = 246.
        QTest::newRow("widest panel") << notched(185) << PanelLayout::columns << 900.0 << QRectF(246, 0, 1020, 268);
        QTest::newRow("one at a time") << notched(185) << PanelLayout::focused << 520.0 << QRectF(436, 0, 640, 292);
        // The notch decides the width here: 700 + 40 = 740 for the shape, 860 for the window.
        QTest::newRow("notch wider than the panel") << notched(700) << PanelLayout::columns << 680.0 << QRectF(326, 0, 860, 268);
        // The screen's own origin has to be added: x = 1512 + (2560 - 800) / 2 = 2392, and the top
        // is 120 instead of 0.
        QTest::newRow("second screen, lower top") << plain(QRectF(1512, 120, 2560, 1440)) << PanelLayout::columns << 680.0
                                                  << QRectF(2392, 120, 800, 268);
    }
    void windowFrame()
    {
        QFETCH(ScreenInfo, screen);
        QFETCH(PanelLayout, layout);
        QFETCH(double, panelWidth);
        QFETCH(QRectF, frame);
        QCOMPARE(NotchGeometry::metrics(screen, layout, panelWidth).windowFrame(), frame);
    }

    // The controller keeps one measurement and only swaps the panel preferences in it.
    void anotherPanelKeepsTheMeasurement()
    {
        // Called with the screen alone, metrics() uses the columns layout and a width of 680, as
        // the last check of this test shows.
        const NotchMetrics metrics = NotchGeometry::metrics(notched(185));
        const NotchMetrics wider = metrics.withPanel(PanelLayout::focused, 900);
        QCOMPARE(wider.notchSize, metrics.notchSize);
        QCOMPARE(wider.screen, metrics.screen);
        QCOMPARE(wider.windowFrame(), QRectF(246, 0, 1020, 292));
        // withPanel() returns a changed copy; the metrics it was called on must keep their old
        // frame.
        QCOMPARE(metrics.windowFrame(), QRectF(356, 0, 800, 268));
    }

    void placementKeepsTheNotchOnItsScreen_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("x");
        const double inf = std::numeric_limits<double>::infinity();
        // A 1512-wide screen, a 185 notch: the notch can move (1512 - 185) / 2 = 663.5 either way.
        QTest::newRow("none") << 0.0 << 356.0;
        QTest::newRow("50 to the right") << 50.0 << 406.0;
        // The window itself may leave the screen, here by 44. The limit is set by the notch, whose
        // left edge is still at 663.5 - 400 = 263.5.
        QTest::newRow("400 to the left") << -400.0 << -44.0;
        QTest::newRow("3000 stops at the right edge") << 3000.0 << 356.0 + 663.5;
        QTest::newRow("-1e9 stops at the left edge") << -1e9 << 356.0 - 663.5;
        // A huge but finite offset is clamped like other large ones, whereas NaN and the
        // infinities are treated as 0, not sent to an edge.
        QTest::newRow("1e308") << 1e308 << 356.0 + 663.5;
        QTest::newRow("NaN counts as none") << std::numeric_limits<double>::quiet_NaN() << 356.0;
        QTest::newRow("infinity counts as none") << inf << 356.0;
        QTest::newRow("minus infinity counts as none") << -inf << 356.0;
    }
    void placementKeepsTheNotchOnItsScreen()
    {
        QFETCH(double, offset);
        QFETCH(double, x);
        const NotchMetrics metrics = NotchGeometry::metrics(notched(185));
        const QRectF frame = metrics.placedFrame(offset);
        QCOMPARE(frame.x(), x);
        QCOMPARE(frame.size(), QSizeF(800, 268));
        // The notch sits in the middle of the window. At the right limit the frame starts at
        // 1019.5, its centre is 1419.5 and the notch runs from 1327 to exactly 1512, so both
        // bounds must be inclusive.
        const double notchLeft = frame.center().x() - 185.0 / 2;
        QVERIFY(notchLeft >= 0 && notchLeft + 185 <= 1512);
    }

    void choosingTheScreen_data()
    {
        QTest::addColumn<QList<ScreenInfo>>("list");
        QTest::addColumn<int>("main");
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<std::optional<QString>>("chosen");
        const ScreenInfo builtIn = notched(185);
        const ScreenInfo external = plain(monitor, "External");
        const ScreenInfo left = plain(laptop, "Left");
        const ScreenInfo right = plain(monitor, "Right");
        const QPointF onMonitor(2000, 500), nowhere(-50, -50);
        using Chosen = std::optional<QString>;
        // The order of preference is a screen with a notch, then the one under the pointer, then
        // the main screen, then the first in the list. Here pointer and main screen both favour
        // the external one and still lose.
        QTest::newRow("notched screen though the pointer is elsewhere")
            << QList<ScreenInfo>{external, builtIn} << 0 << onMonitor << Chosen("Built-in");
        QTest::newRow("first of two notched screens")
            << QList<ScreenInfo>{builtIn, notched(200, monitor)} << 1 << onMonitor << Chosen("Built-in");
        QTest::newRow("screen under the pointer") << QList<ScreenInfo>{left, right} << 0 << onMonitor << Chosen("Right");
        // The point lies on the right edge of one screen and the left edge of the other. The
        // expected answer is the second although the first is listed earlier, so a screen's right
        // edge must not count as part of it.
        QTest::newRow("pointer on the seam") << QList<ScreenInfo>{left, right} << 0 << QPointF(1512, 10) << Chosen("Right");
        QTest::newRow("pointer nowhere: main screen") << QList<ScreenInfo>{left, right} << 1 << nowhere << Chosen("Right");
        // An index of -1 means that no screen is the main one.
        QTest::newRow("no main screen: first") << QList<ScreenInfo>{right, left} << -1 << nowhere << Chosen("Right");
        QTest::newRow("no screen at all") << QList<ScreenInfo>{} << -1 << onMonitor << Chosen();
    }
    void choosingTheScreen()
    {
        QFETCH(QList<ScreenInfo>, list);
        QFETCH(int, main);
        QFETCH(QPointF, pointer);
        QFETCH(std::optional<QString>, chosen);
        screens->pointer = pointer;
        screens->setScreens(list, main);
        // Takes no argument: it reads the installed screens service, so pointer and list have to
        // be set before the call.
        const std::optional<ScreenInfo> screen = NotchGeometry::preferredScreen();
        // QCOMPARE leaves the function on a mismatch, so past this line a found screen guarantees
        // that chosen holds a name.
        QCOMPARE(screen.has_value(), chosen.has_value());
        if (screen)
            QCOMPARE(screen->name, *chosen);
    }
};

QUORVEL_TEST(NotchGeometryTest)

#include "tst_NotchGeometry.moc"
