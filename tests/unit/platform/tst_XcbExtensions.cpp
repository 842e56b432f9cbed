/*
 * Calls the shape, key symbol and XFixes entry points through the tables XcbExtensions hands out,
 * against a live Xvfb server. One connection, opened in initTestCase and closed in
 * cleanupTestCase, serves all the tests, so a test must leave it usable for the next. Shape
 * results are read back through the directly called xcb functions, which makes the check
 * independent of the table under test.
 */
#include "platform/linux/XcbExtensions.h"
#include "platform/linux/XcbReply.h"
#include "support/TestRegistry.h"
#include "support/XvfbDisplay.h"

#include <QTest>

#include <X11/XF86keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

using namespace quorvel;
using platform::linux_backend::XcbExtensions;
using platform::linux_backend::XcbReply;

// The calls are taken from the libraries at run time: each must reach a real server as if linked.
class XcbExtensionsTest : public QObject {
    Q_OBJECT

    test::XvfbDisplay display_;
    xcb_connection_t* connection_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(display_.isRunning());
        connection_ = xcb_connect(display_.name().toLatin1().constData(), nullptr);
        // xcb_connect does not return null on failure; the error is only visible through this
        // call.
        QVERIFY(!xcb_connection_has_error(connection_));
    }

    void cleanupTestCase() { xcb_disconnect(connection_); }

    void theInputShapeSetIsTheWindowsShape()
    {
        const XcbExtensions::Shape* shape = XcbExtensions::shape();
        QVERIFY(shape);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 400, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_rectangle_t part{10, 0, 240, 32};
        shape->rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, 1, &part);
        // Waiting for this reply also sends the buffered requests above it. The server handles
        // them in order, so the answer already reflects the new shape.
        const XcbReply<xcb_shape_get_rectangles_reply_t> set(xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, window, XCB_SHAPE_SK_INPUT), nullptr));
        QVERIFY(set);
        QCOMPARE(xcb_shape_get_rectangles_rectangles_length(set.get()), 1);
        const xcb_rectangle_t got = xcb_shape_get_rectangles_rectangles(set.get())[0];
        QCOMPARE(QRect(got.x, got.y, got.width, got.height), QRect(10, 0, 240, 32));

        // Setting the mask to none drops the custom region, so the input shape falls back to the
        // whole 400 by 200 window.
        shape->mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_NONE);
        const XcbReply<xcb_shape_get_rectangles_reply_t> reset(xcb_shape_get_rectangles_reply(
            connection_, xcb_shape_get_rectangles(connection_, window, XCB_SHAPE_SK_INPUT), nullptr));
        QVERIFY(reset);
        const xcb_rectangle_t whole = xcb_shape_get_rectangles_rectangles(reset.get())[0];
        QCOMPARE(QRect(whole.x, whole.y, whole.width, whole.height), QRect(0, 0, 400, 200));
    }

    void theKeySymbolsNameTheServersKeys()
    {
        const XcbExtensions::KeySymbols* keys = XcbExtensions::keySymbols();
        QVERIFY(keys);
        xcb_key_symbols_t* symbols = keys->alloc(connection_);
        QVERIFY(symbols);
        xcb_keycode_t* codes = keys->keycode(symbols, XF86XK_AudioMute);
        // A null array means no key carries the symbol; 0 is below every valid keycode and fails
        // the comparison. Both allocations are released before it, because a failing QCOMPARE
        // leaves the function.
        const xcb_keycode_t mute = codes ? codes[0] : 0;
        std::free(codes);
        keys->free(symbols);
        // Xvfb's default keymap.
        QCOMPARE(int(mute), 121);
    }

    void xfixesAnswersItsVersion()
    {
        const XcbExtensions::XFixes* xfixes = XcbExtensions::xfixes();
        QVERIFY(xfixes);
        // This reply belongs to the connection's own cache and must not be freed, hence no
        // XcbReply around it.
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, xfixes->id);
        QVERIFY(extension && extension->present);
        const XcbReply<xcb_xfixes_query_version_reply_t> version(xfixes->queryVersionReply(
            connection_, xfixes->queryVersion(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
        QVERIFY(version);
        QVERIFY(version->major_version >= 1);
    }
};

QUORVEL_TEST(XcbExtensionsTest)
#include "tst_XcbExtensions.moc"
