#include "platform/linux/X11WindowShaper.h"

#include "foundation/LogCategories.h"
#include "platform/linux/X11Connection.h"
#include "platform/linux/XcbExtensions.h"
#include "platform/linux/XcbReply.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <vector>

namespace quorvel::platform::linux_backend {

namespace {

// Native pixels: the SHAPE extension knows nothing of Qt's device-independent pixels.
std::vector<xcb_rectangle_t> nativeRectangles(const QRegion& region, qreal ratio)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect& r : region) {
        const int x0 = static_cast<int>(std::floor(r.left() * ratio));
        const int y0 = static_cast<int>(std::floor(r.top() * ratio));
        const int x1 = static_cast<int>(std::ceil((r.left() + r.width()) * ratio));
        const int y1 = static_cast<int>(std::ceil((r.top() + r.height()) * ratio));
        rects.push_back({static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint16_t>(x1 - x0),
                         static_cast<uint16_t>(y1 - y0)});
    }
    return rects;
}

QRegion nativeRegion(const std::vector<xcb_rectangle_t>& rects)
{
    QRegion region;
    for (const xcb_rectangle_t& r : rects)
        region += QRect(r.x, r.y, r.width, r.height);
    return region;
}

// Logical pixels that cover the native ones.
QRegion logicalRegion(const QRegion& native, qreal ratio)
{
    if (ratio == 1.0)
        return native;
    QRegion region;
    for (const QRect& r : native) {
        const QPoint topLeft(static_cast<int>(std::floor(r.left() / ratio)), static_cast<int>(std::floor(r.top() / ratio)));
        const QPoint end(static_cast<int>(std::ceil((r.left() + r.width()) / ratio)),
                         static_cast<int>(std::ceil((r.top() + r.height()) / ratio)));
        region += QRect(topLeft, end - QPoint(1, 1));
    }
    return region;
}

QWindow* windowWithId(xcb_window_t id)
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows)
        if (window->handle() && static_cast<xcb_window_t>(window->winId()) == id)
            return window;
    return nullptr;
}

} // namespace

X11WindowShaper::X11WindowShaper()
    : X11WindowShaper(DisplaySession::current())
{
}

X11WindowShaper::X11WindowShaper(const DisplaySession& session)
    : session_(session)
    , connection_(applicationConnection())
{
    if (session_.server == DisplaySession::Server::XWayland)
        qCInfo(lcNotch, "display session: %s; the panel is an unmanaged window cut to what takes clicks",
               qUtf8Printable(session_.describe()));
    if (!connection_)
        return;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    if (!screens.rem)
        return;
    rootWindow_ = screens.data->root;
    // The compositor of the default screen owns _NET_WM_CM_S0.
    compositor_ = std::make_unique<X11SelectionOwnerWatch>(connection_, "_NET_WM_CM_S0",
                                                           [this](bool owned) { Q_EMIT compositorChanged(owned); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// The native event filter removes itself from the application as it goes.
X11WindowShaper::~X11WindowShaper() = default;

void X11WindowShaper::setInputRegion(QWindow* window, const QRegion& region)
{
    applyShape(window, XCB_SHAPE_SK_INPUT, region, false);
}

void X11WindowShaper::setVisibleShape(QWindow* window, const QRegion& region)
{
    applyShape(window, XCB_SHAPE_SK_BOUNDING, region, true);
}

// Asked for once: the role is written again whenever the native window is re-created.
const X11WindowShaper::PanelAtoms& X11WindowShaper::panelAtoms()
{
    if (!panelAtoms_) {
        // wlroots compositors hand the keyboard to an unmanaged window unless its type is one of a
        // few, a notification among them.
        const char* type = session_.server == DisplaySession::Server::XWayland ? "_NET_WM_WINDOW_TYPE_NOTIFICATION"
                                                                               : "_NET_WM_WINDOW_TYPE_DOCK";
        const auto atoms = internAtoms<8>(connection_, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY",
                                                        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                                        "_NET_WM_DESKTOP", "_NET_WM_WINDOW_TYPE", type});
        panelAtoms_ = PanelAtoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7]};
    }
    return *panelAtoms_;
}

void X11WindowShaper::preparePanel(QWindow* window)
{
    if (!connection_ || !window)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const PanelAtoms& atoms = panelAtoms();
    // Qt keeps state atoms it finds on an unmapped window when it adds its own, so these survive show().
    const uint32_t states[] = {atoms.above, atoms.sticky, atoms.skipTaskbar, atoms.skipPager};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32, std::size(states),
                        states);
    const uint32_t allDesktops = 0xFFFFFFFF;
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atoms.desktop, XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    // Qt writes its own window type (UTILITY, KDE override, NORMAL for a frameless tool window) when
    // it creates the window, ignoring the dock attribute; this runs after that and nothing in Qt
    // writes the type again, so the panel is a dock (a notification under XWayland) and nothing else.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atoms.windowType, XCB_ATOM_ATOM, 32, 1, &atoms.type);
    xcb_flush(connection_);
}

WindowShaper::PanelHosting X11WindowShaper::panelHosting() const
{
    if (!connection_ || session_.server != DisplaySession::Server::XWayland)
        return {};
    // Every compositor tried (sway, KWin) keeps an unmanaged window where it asks to be, above
    // everything, on every workspace, and gives it no focus; a managed one is floated and centred.
    return {.bypassWindowManager = true, .windowFollowsClickArea = true, .trustLeaveEvents = true};
}

void X11WindowShaper::applyShape(QWindow* window, uint8_t kind, const QRegion& region, bool resetWhenEmpty)
{
    const XcbExtensions::Shape* shape = XcbExtensions::shape();
    if (!connection_ || !window || !shape)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (resetWhenEmpty && region.isEmpty()) {
        shape->mask(connection_, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_NONE);
        if (kind == XCB_SHAPE_SK_BOUNDING)
            exposures_.shapeRemoved(id);
    } else {
        const auto rects = nativeRectangles(region, window->devicePixelRatio());
        const xcb_void_cookie_t sent = shape->rectangles(connection_, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED,
                                                         id, 0, 0, static_cast<uint32_t>(rects.size()), rects.data());
        if (kind == XCB_SHAPE_SK_BOUNDING)
            exposures_.shapeSent(id, sent.sequence, window->devicePixelRatio() == 1.0 ? region : nativeRegion(rects));
    }
    flushSoon();
}

void X11WindowShaper::flushSoon()
{
    // A shape set for a frame goes out with the frame's pixels, which Qt sends in the same turn of the
    // event loop: one write instead of two, and the server handles both at once. Otherwise it goes
    // before the loop waits again.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        xcb_flush(connection_);
        return;
    }
    if (flushPending_)
        return;
    flushPending_ = true;
    connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
        [this] {
            flushPending_ = false;
            xcb_flush(connection_);
        },
        Qt::SingleShotConnection);
}

bool X11WindowShaper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_EXPOSE)
        return false;
    const auto* expose = static_cast<const xcb_expose_event_t*>(message);
    const auto uncovered = exposures_.takeExpose(expose->window, event->full_sequence,
                                                 QRect(expose->x, expose->y, expose->width, expose->height),
                                                 expose->count == 0);
    QWindow* window = uncovered ? windowWithId(expose->window) : nullptr;
    if (!window)
        return false;
    Q_EMIT shapeUncovered(window, logicalRegion(*uncovered, window->devicePixelRatio()));
    return true;
}

} // namespace quorvel::platform::linux_backend
