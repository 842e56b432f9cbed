/*
 * Interns the selection's name, subscribes to its owner changes through XFixes and reads the
 * current owner as the starting state. Later notices arrive in nativeEventFilter, which updates
 * owned_ and calls onChange_ when ownership begins or ends. The starting state is not reported
 * through the callback; callers read it with isOwned(). With a null connection or no atom, the
 * watch stays unowned and unfollowed.
 */
#include "platform/linux/X11SelectionOwnerWatch.h"

#include "platform/linux/XcbExtensions.h"
#include "platform/linux/XcbReply.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace quorvel::platform::linux_backend {

X11SelectionOwnerWatch::X11SelectionOwnerWatch(xcb_connection_t* connection, const char* selection,
                                               std::function<void(bool)> onChange)
    : connection_(connection)
    , onChange_(std::move(onChange))
{
    if (!connection_)
        return;
    selection_ = internAtoms<1>(connection_, {selection})[0];
    if (selection_ == XCB_NONE)
        return;
    // Subscribing comes before asking, so a change between the two still arrives as a notice; in
    // the other order it would be lost.
    following_ = follow();
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    // A failed query counts as unowned.
    owned_ = owner && owner->owner != XCB_NONE;
}

X11SelectionOwnerWatch::~X11SelectionOwnerWatch()
{
    if (following_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11SelectionOwnerWatch::follow()
{
    const XcbExtensions::XFixes* xfixes = XcbExtensions::xfixes();
    if (!xfixes)
        return false;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection_, xfixes->id);
    if (!ext || !ext->present)
        return false;
    // XFixes requires a client to announce its version before it makes other requests.
    XcbReply<xcb_xfixes_query_version_reply_t> version(xfixes->queryVersionReply(
        connection_, xfixes->queryVersion(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version)
        return false;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    if (!screens.rem)
        return false;
    // The server assigns the event base at run time, and nativeEventFilter needs it to recognise
    // the notices.
    xfixesEventBase_ = ext->first_event;
    // Ownership also ends when the owner's window is destroyed or its client disconnects, so all
    // three causes are selected.
    const uint32_t mask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
        | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
        | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
    xfixes->selectSelectionInput(connection_, screens.data->root, selection_, mask);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
    return true;
}

bool X11SelectionOwnerWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != xfixesEventBase_ + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != selection_)
        return false;
    const bool now = notify->owner != XCB_NONE;
    // A handover from one owner straight to another leaves the state true and causes no call.
    if (now != owned_) {
        owned_ = now;
        if (onChange_)
            onChange_(now);
    }
    // Even a handled notice is passed on, so that other filters and Qt can see it.
    return false;
}

} // namespace quorvel::platform::linux_backend
