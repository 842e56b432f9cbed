/*
 * Checks X11ShapeExposures, which is told of each shape sent for a window and then decides whether
 * an expose notice is merely the result of that shape growing. If so, takeExpose returns the newly
 * uncovered region; otherwise it returns nothing, and the notice is to be handled as usual. The
 * table feeds it made-up sequence numbers and areas without a server. The last test sends real
 * shapes to a private Xvfb server through ShapedWindow and passes on the notices that come back,
 * to show that the made-up ones match what a server does.
 */
#include "platform/linux/X11ShapeExposures.h"
#include "support/TestRegistry.h"
#include "support/XvfbDisplay.h"

#include <QTest>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>
#include <vector>

using namespace quorvel;
using platform::linux_backend::X11ShapeExposures;

Q_DECLARE_METATYPE(std::optional<QRegion>)

namespace {

// Plain numbers that tell two windows apart; the tests using them open no connection.
constexpr uint32_t kPanel = 0x200006;
constexpr uint32_t kOther = 0x200008;

// A shape like the notch's: a body with a bottom edge drawn in by a pixel per row at each side, over
// enough rows that what a growth uncovers takes more rectangles than the server tells one by one.
QRegion notchShape(int left, int width, int height)
{
    // For notchShape(100, 200, 30) the body covers x 100 to 299 in rows 0 to 17. Row 18 starts at
    // 101 and is 198 wide, and the last, row 29, starts at 112 and is 176 wide. The width must be
    // over 24 and the height over 12 for every part to have an area.
    constexpr int kCorner = 12;
    QRegion shape(left, 0, width, height - kCorner);
    for (int row = 0; row < kCorner; ++row)
        shape += QRect(left + row + 1, height - kCorner + row, width - 2 * (row + 1), 1);
    return shape;
}

// One expose notice: the rectangle it names, and whether it is the last of its series.
struct Notice {
    QRect area;
    bool last;
};

// A window of a private X server whose bounding shape is set the way the shaper sets it, and the
// expose notices the server answers with.
class ShapedWindow {
public:
    explicit ShapedWindow(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        // After a failed connection window_ stays 0, which isUsable() reports. The connection
        // object exists even then and still has to be released by the destructor.
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // As Qt creates its windows: no background, north-west bit gravity, exposures wanted.
        const uint32_t values[] = {XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST, 1, XCB_EVENT_MASK_EXPOSURE};
        // The server reads the values in the order of the mask bits, lowest first, so the array
        // above must keep that order. At 400 by 200 the window holds the largest shape used, which
        // ends at x 329 and row 59.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 400, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_OVERRIDE_REDIRECT
                              | XCB_CW_EVENT_MASK,
                          values);
    }
    ~ShapedWindow() { xcb_disconnect(connection_); }
    ShapedWindow(const ShapedWindow&) = delete;
    ShapedWindow& operator=(const ShapedWindow&) = delete;

    bool isUsable() const { return window_ != 0; }
    uint32_t id() const { return window_; }

    void map()
    {
        // Mapping exposes the whole shape. Those notices are read and dropped here, so that later
        // calls return only what a change of shape caused.
        xcb_map_window(connection_, window_);
        notices();
    }

    // Sends the shape and returns its request's sequence number.
    uint32_t shape(const QRegion& region)
    {
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& r : region)
            rects.push_back({static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<uint16_t>(r.width()),
                             static_cast<uint16_t>(r.height())});
        // SET replaces the whole bounding shape. The request may wait in xcb's buffer until
        // notices() makes its round trip, but its sequence number is known at once.
        return xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED,
                                    window_, 0, 0, static_cast<uint32_t>(rects.size()), rects.data())
            .sequence;
    }

    // Every expose notice the server has sent by the time it answers a round trip.
    std::vector<std::pair<uint32_t, Notice>> notices()
    {
        // The request flushes the buffer, and the server handles requests in order, so once the
        // reply is here the events of every earlier request have arrived too. The reply itself is
        // of no interest and is freed.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        std::vector<std::pair<uint32_t, Notice>> found;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            // The top bit of the type marks events sent by another client and is masked off before
            // comparing.
            if ((event->response_type & ~0x80) == XCB_EXPOSE) {
                const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
                // The full sequence has 32 bits, like the number shape() returns, whereas the
                // event itself carries only the lower 16. A count of 0 says that no more notices
                // of the series follow.
                found.push_back({event->full_sequence,
                                 {QRect(expose->x, expose->y, expose->width, expose->height), expose->count == 0}});
            }
            // xcb hands over each event as allocated memory, so it is freed whether or not it was
            // an expose.
            std::free(event);
        }
        return found;
    }

private:
    xcb_connection_t* connection_;
    uint32_t window_ = 0;
};

} // namespace

class X11ShapeExposuresTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takeExpose_data()
    {
        QTest::addColumn<uint32_t>("firstSequence");
        QTest::addColumn<QList<QRegion>>("shapes");
        QTest::addColumn<bool>("removedBeforeLast");
        QTest::addColumn<uint32_t>("window");
        QTest::addColumn<int>("sequenceAfterLast");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("last");
        QTest::addColumn<std::optional<QRegion>>("taken");

        const QRegion small = notchShape(100, 200, 30);
        const QRegion large = notchShape(90, 220, 40);
        const QRegion largest = notchShape(80, 240, 50);
        // The bounding box of what the growth uncovers is x 90 to 309 and rows 0 to 39, the same
        // as that of the large shape. The small shape in its middle was already visible, which is
        // why the expected result is the region and not this box.
        const QRect extent = (large - small).boundingRect();
        const std::optional<QRegion> none;
        QTest::newRow("grown: only the uncovered part") << 10u << QList{small, large} << false << kPanel << 0 << extent
                                                        << true << std::optional(large - small);
        // The shapes have the numbers 10, 11 and 12 and the notice has 12, so the result is
        // measured against the second shape, not the first.
        QTest::newRow("grown twice: the notice of the last") << 10u << QList{small, large, largest} << false << kPanel << 0
                                                             << (largest - large).boundingRect() << true
                                                             << std::optional(largest - large);
        // The small shape has number 0xffffffff and the large one 0, so a later request may have
        // the lower number.
        QTest::newRow("sequence numbers wrapping") << 0xffffffffu << QList{small, large} << false << kPanel << 0 << extent
                                                   << true << std::optional(large - small);
        QTest::newRow("shrunk: uncovers nothing") << 10u << QList{large, small} << false << kPanel << 0
                                                  << extent << true << none;
        // There is no earlier shape to subtract, so what was uncovered is not known.
        QTest::newRow("the first shape: from the whole window") << 10u << QList{large} << false << kPanel << 0 << extent
                                                                << true << none;
        QTest::newRow("after the shape was removed") << 10u << QList{small, large} << true << kPanel << 0 << extent << true
                                                     << none;
        // The notice is 180 wide where the uncovered part spans 220, so it does not report the
        // whole growth and is not taken.
        QTest::newRow("cut short by a window above") << 10u << QList{small, large} << false << kPanel << 0
                                                     << extent.adjusted(0, 0, -40, 0) << true << none;
        // With more notices to follow, this one does not stand for the whole growth.
        QTest::newRow("one notice of several") << 10u << QList{small, large} << false << kPanel << 0 << extent << false
                                               << none;
        // The shapes have the numbers 10 and 11, but the notice has 12 and so matches neither.
        QTest::newRow("sent while a later request ran") << 10u << QList{small, large} << false << kPanel << 1 << extent
                                                        << true << none;
        QTest::newRow("another window") << 10u << QList{small, large} << false << kOther << 0 << extent << true << none;
    }

    // Shapes go out one request after another from `firstSequence`; the notice comes with the last
    // request's sequence number plus `sequenceAfterLast`.
    void takeExpose()
    {
        QFETCH(uint32_t, firstSequence);
        QFETCH(QList<QRegion>, shapes);
        QFETCH(bool, removedBeforeLast);
        QFETCH(uint32_t, window);
        QFETCH(int, sequenceAfterLast);
        QFETCH(QRect, area);
        QFETCH(bool, last);
        QFETCH(std::optional<QRegion>, taken);

        X11ShapeExposures exposures;
        uint32_t sequence = firstSequence;
        for (qsizetype i = 0; i < shapes.size(); ++i, ++sequence) {
            // The removal falls between the last two shapes, so the last one has no predecessor to
            // be compared with.
            if (removedBeforeLast && i == shapes.size() - 1)
                exposures.shapeRemoved(kPanel);
            exposures.shapeSent(kPanel, sequence, shapes[i]);
        }
        // The loop leaves sequence one past the last number used. In the wrapping row it ends at
        // 1, and this gives 0.
        const uint32_t lastSequence = sequence - 1;
        QCOMPARE(exposures.takeExpose(window, lastSequence + sequenceAfterLast, area, last), taken);
    }

    void aNoticeIsTakenOnce()
    {
        X11ShapeExposures exposures;
        const QRegion small = notchShape(100, 200, 30);
        const QRegion large = notchShape(90, 220, 40);
        exposures.shapeSent(kPanel, 7, small);
        exposures.shapeSent(kPanel, 8, large);
        const QRect extent = (large - small).boundingRect();
        QVERIFY(exposures.takeExpose(kPanel, 8, extent, true));
        // The same notice again is the server's own (the shape brought one): handled as it comes.
        QCOMPARE(exposures.takeExpose(kPanel, 8, extent, true), std::nullopt);
    }

    // What the server really sends: a grown shape brings the one notice that is taken, and nothing
    // else is left to handle; a shrunk one brings none.
    void theServersNoticesForAGrowingShape()
    {
        // The display is declared before the window, so the window disconnects before the display
        // object is destroyed.
        test::XvfbDisplay display;
        if (!display.isRunning())
            QSKIP("Xvfb is not available");
        ShapedWindow window(display.name());
        QVERIFY(window.isUsable());
        X11ShapeExposures exposures;
        const QRegion small = notchShape(100, 200, 30);
        // The shape is set and recorded before the window is mapped, so the first growth already
        // has a shape to be compared with.
        exposures.shapeSent(window.id(), window.shape(small), small);
        window.map();

        QRegion drawn;
        int passed = 0;
        for (int step = 1; step <= 3; ++step) {
            // The steps give x 90, 80 and 70, widths 220, 240 and 260, and heights 40, 50 and 60,
            // each shape enclosing the one before.
            const QRegion grown = notchShape(100 - 10 * step, 200 + 20 * step, 30 + 10 * step);
            // The shape is recorded before the notices are read, since takeExpose can only match a
            // sequence number it has been told of.
            exposures.shapeSent(window.id(), window.shape(grown), grown);
            for (const auto& [sequence, notice] : window.notices()) {
                if (const auto uncovered = exposures.takeExpose(window.id(), sequence, notice.area, notice.last))
                    drawn += *uncovered;
                else
                    ++passed;
            }
        }
        QCOMPARE(passed, 0);
        // As the shapes enclose each other, the parts uncovered in the three steps add up to the
        // final shape without the first. A gap would mean pixels that were never reported for
        // drawing.
        QCOMPARE(drawn, notchShape(70, 260, 60) - small);

        exposures.shapeSent(window.id(), window.shape(small), small);
        QVERIFY(window.notices().empty());
    }
};

QUORVEL_TEST(X11ShapeExposuresTest)
#include "tst_X11ShapeExposures.moc"
