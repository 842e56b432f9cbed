/*
 * Translates a virtual key code and modifier mask into an X keycode and modifier bits, grabs that
 * pair on the root window and keeps a record of the grant in grabs_. Key events come in through
 * the Qt event filter or a direct handleEvent call, are matched against those records, and the
 * matching identifier goes to the installed handlers. The lock mask found at registration is
 * stored in the record, so matching and ungrabbing use the same bits the grab was made with.
 */
#include "platform/linux/X11GlobalHotKeys.h"

#include "platform/linux/X11Connection.h"

#include <QCoreApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quorvel::platform::linux_backend {

namespace {

struct KeyRow {
    int keyCode; // classic virtual key code
    xcb_keysym_t keysym;
};
// A key code without a row here is refused by registerHotKey as unsupportedCombination.
constexpr KeyRow kKeys[] = {
    {45, XK_n},
    {49, XK_space},
};

struct ModifierRow {
    unsigned carbon;
    std::uint16_t x;
};
constexpr ModifierRow kModifiers[] = {
    {0x1000, XCB_MOD_MASK_CONTROL},
    {0x800, XCB_MOD_MASK_1}, // Alt
};

// The core modifier bits of a key event's state; the rest are pointer buttons.
constexpr std::uint16_t kKeyboardModifiers = 0xff;

std::optional<xcb_keysym_t> keysymFor(int keyCode)
{
    for (const KeyRow& row : kKeys)
        if (row.keyCode == keyCode)
            return row.keysym;
    return std::nullopt;
}

// Nothing when the mask holds a modifier we cannot express, so a different combination is never grabbed.
std::optional<std::uint16_t> xModifiersFor(unsigned carbonModifiers)
{
    std::uint16_t x = 0;
    // Each known bit is cleared once translated, so whatever remains is unknown. 0x1800 becomes
    // Control and Mod1 (0x4 | 0x8 = 0xc) with nothing left; 0x1200 leaves 0x200 and is refused.
    for (const ModifierRow& row : kModifiers) {
        if (carbonModifiers & row.carbon) {
            x |= row.x;
            carbonModifiers &= ~row.carbon;
        }
    }
    if (carbonModifiers != 0)
        return std::nullopt;
    return x;
}

} // namespace

std::unique_ptr<X11GlobalHotKeys> X11GlobalHotKeys::onApplicationConnection()
{
    xcb_connection_t* connection = applicationConnection();
    auto backend = std::make_unique<X11GlobalHotKeys>(connection, X11KeyGrabber::firstRootWindow(connection));
    // Without a connection there are no events to filter, and registerHotKey answers noDisplay.
    if (connection)
        backend->filterApplicationEvents();
    return backend;
}

X11GlobalHotKeys::X11GlobalHotKeys(xcb_connection_t* connection, std::uint32_t rootWindow)
    : grabber_(connection, rootWindow)
{
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    // The application object may be gone before this backend, in which case there is no filter
    // list left to leave. The connection, however, must still be open, since the ungrabs below are
    // sent on it.
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab& grab : grabs_)
        ungrab(grab);
}

void X11GlobalHotKeys::filterApplicationEvents()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
}

GlobalHotKeys::HandlerInstallation X11GlobalHotKeys::installPressedHandler(PressedHandler handler)
{
    handlers_.push_back(std::move(handler));
    return {noError, nextHandlerRef_++};
}

GlobalHotKeys::Registration X11GlobalHotKeys::registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier)
{
    if (!grabber_.hasDisplay())
        return {noDisplay, std::nullopt};
    const std::optional<xcb_keysym_t> keysym = keysymFor(keyCode);
    const std::optional<std::uint16_t> xModifiers = xModifiersFor(modifiers);
    if (!keysym || !xModifiers)
        return {unsupportedCombination, std::nullopt};
    // Looked up at registration: the grab stays on this physical key, even if the layout later
    // moves the symbol elsewhere.
    const xcb_keycode_t keycode = grabber_.keycode(*keysym);
    if (!keycode)
        return {unsupportedCombination, std::nullopt};
    // A second grab of our own would succeed silently and be lost with the first one's release.
    if (holds(keycode, *xModifiers))
        return {alreadyRegistered, std::nullopt};

    const std::uint16_t lockMask = grabber_.lockMask();
    const X11KeyGrabber::Combination combination{keycode, *xModifiers};
    const Status status = grabber_.grab({&combination, 1}, lockMask);
    if (status != noError)
        return {status, std::nullopt};
    const HotKeyRef ref = nextRef_++;
    // Recorded only after the server granted every lock variant, so each entry in grabs_ stands
    // for a complete grab.
    grabs_.push_back({ref, identifier, keycode, *xModifiers, lockMask});
    return {noError, ref};
}

GlobalHotKeys::Status X11GlobalHotKeys::unregisterHotKey(HotKeyRef hotKey)
{
    const auto grab = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.ref == hotKey; });
    if (grab == grabs_.end())
        return unknownHotKey;
    // The record supplies the keycode and masks for the ungrab, so it is erased only afterwards.
    ungrab(*grab);
    grabs_.erase(grab);
    return noError;
}

bool X11GlobalHotKeys::handleEvent(const xcb_generic_event_t* event)
{
    // The grab also reports the releases; only the press counts.
    if (!event || (event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != grabber_.rootWindow())
        return false;
    for (const Grab& grab : grabs_) {
        // Strips pointer buttons and lock bits before the exact comparison. With a lock mask of
        // 0x12, Control and Alt pressed under Num Lock arrive as 0x1c, and 0x1c & ~0x12 = 0xc
        // matches; an extra Shift gives 0xd and does not.
        const std::uint16_t held = press->state & kKeyboardModifiers & ~grab.lockMask;
        if (press->detail != grab.keycode || held != grab.modifiers)
            continue;
        const HotKeyIdentifier pressed = grab.identifier;
        // A handler may change the registrations; work on copies.
        const std::vector<PressedHandler> handlers = handlers_;
        for (const PressedHandler& handler : handlers)
            handler(pressed);
        // Leaving at once matters: a handler that registered or unregistered a key may have
        // invalidated the iteration over grabs_.
        return true;
    }
    return false;
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
    // The message pointer is an xcb event only under this type name, so the cast below depends on
    // the check. A true result keeps Qt from processing the event further.
    if (eventType != "xcb_generic_event_t")
        return false;
    return handleEvent(static_cast<const xcb_generic_event_t*>(message));
}

void X11GlobalHotKeys::ungrab(const Grab& grab)
{
    const X11KeyGrabber::Combination combination{grab.keycode, grab.modifiers};
    grabber_.ungrab({&combination, 1}, grab.lockMask);
}

bool X11GlobalHotKeys::holds(std::uint8_t keycode, std::uint16_t modifiers) const
{
    return std::any_of(grabs_.begin(), grabs_.end(),
                       [&](const Grab& g) { return g.keycode == keycode && g.modifiers == modifiers; });
}

} // namespace quorvel::platform::linux_backend
