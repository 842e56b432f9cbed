#include "platform/linux/X11GlobalHotKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quorvel::platform::linux_backend {

namespace {

struct KeyRow {
    int keyCode; // classic virtual key code
    xcb_keysym_t keysym;
};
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

// Every combination of the bits in `lockMask`, including none.
std::vector<std::uint16_t> lockVariants(std::uint16_t lockMask)
{
    std::vector<std::uint16_t> variants;
    for (std::uint16_t subset = lockMask;; subset = (subset - 1) & lockMask) {
        variants.push_back(subset);
        if (subset == 0)
            break;
    }
    return variants;
}

xcb_connection_t* applicationConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t firstRootWindow(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : 0;
}

// The current keyboard mapping, read once per use so a changed layout is picked up.
class KeySymbols {
public:
    explicit KeySymbols(xcb_connection_t* connection)
        : symbols_(xcb_key_symbols_alloc(connection))
    {
    }
    ~KeySymbols() { xcb_key_symbols_free(symbols_); }
    KeySymbols(const KeySymbols&) = delete;
    KeySymbols& operator=(const KeySymbols&) = delete;

    // The first key producing `keysym`, or 0 when no key does.
    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        if (!symbols_)
            return 0;
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        return first;
    }

private:
    xcb_key_symbols_t* symbols_;
};

// The modifier bit Num Lock sets (usually Mod2), or 0 when no modifier carries it.
std::uint16_t numLockMask(xcb_connection_t* connection, const KeySymbols& symbols)
{
    const xcb_keycode_t numLock = symbols.keycode(XK_Num_Lock);
    if (!numLock)
        return 0;
    xcb_get_modifier_mapping_reply_t* mapping =
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (!mapping)
        return 0;
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping);
    const int perModifier = mapping->keycodes_per_modifier;
    std::uint16_t mask = 0;
    for (int modifier = 0; modifier < 8 && !mask; ++modifier)
        for (int k = 0; k < perModifier; ++k)
            if (keycodes[modifier * perModifier + k] == numLock)
                mask = std::uint16_t(1u << modifier);
    std::free(mapping);
    return mask;
}

} // namespace

std::unique_ptr<X11GlobalHotKeys> X11GlobalHotKeys::onApplicationConnection()
{
    xcb_connection_t* connection = applicationConnection();
    auto backend = std::make_unique<X11GlobalHotKeys>(connection, connection ? firstRootWindow(connection) : 0);
    if (connection)
        backend->filterApplicationEvents();
    return backend;
}

X11GlobalHotKeys::X11GlobalHotKeys(xcb_connection_t* connection, std::uint32_t rootWindow)
    : connection_(connection)
    , rootWindow_(rootWindow)
{
}

X11GlobalHotKeys::~X11GlobalHotKeys()
{
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (!connection_ || xcb_connection_has_error(connection_))
        return;
    for (const Grab& grab : grabs_)
        ungrabAllLockVariants(grab);
    xcb_flush(connection_);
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
    if (!connection_ || !rootWindow_ || xcb_connection_has_error(connection_))
        return {noDisplay, std::nullopt};
    const std::optional<xcb_keysym_t> keysym = keysymFor(keyCode);
    const std::optional<std::uint16_t> xModifiers = xModifiersFor(modifiers);
    if (!keysym || !xModifiers)
        return {unsupportedCombination, std::nullopt};
    const KeySymbols symbols(connection_);
    const xcb_keycode_t keycode = symbols.keycode(*keysym);
    if (!keycode)
        return {unsupportedCombination, std::nullopt};
    // A second grab of our own would succeed silently and be lost with the first one's release.
    if (holds(keycode, *xModifiers))
        return {alreadyRegistered, std::nullopt};

    const std::uint16_t lockMask = XCB_MOD_MASK_LOCK | numLockMask(connection_, symbols);
    const Status status = grabAllLockVariants(keycode, *xModifiers, lockMask);
    if (status != noError)
        return {status, std::nullopt};
    const HotKeyRef ref = nextRef_++;
    grabs_.push_back({ref, identifier, keycode, *xModifiers, lockMask});
    return {noError, ref};
}

GlobalHotKeys::Status X11GlobalHotKeys::unregisterHotKey(HotKeyRef hotKey)
{
    const auto grab = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& g) { return g.ref == hotKey; });
    if (grab == grabs_.end())
        return unknownHotKey;
    if (!xcb_connection_has_error(connection_)) {
        ungrabAllLockVariants(*grab);
        xcb_flush(connection_);
    }
    grabs_.erase(grab);
    return noError;
}

bool X11GlobalHotKeys::handleEvent(const xcb_generic_event_t* event)
{
    // The grab also reports the releases; only the press counts.
    if (!event || (event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != rootWindow_)
        return false;
    for (const Grab& grab : grabs_) {
        const std::uint16_t held = press->state & kKeyboardModifiers & ~grab.lockMask;
        if (press->detail != grab.keycode || held != grab.modifiers)
            continue;
        const HotKeyIdentifier pressed = grab.identifier;
        // A handler may change the registrations; work on copies.
        const std::vector<PressedHandler> handlers = handlers_;
        for (const PressedHandler& handler : handlers)
            handler(pressed);
        return true;
    }
    return false;
}

bool X11GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result)
{
    Q_UNUSED(result);
    if (eventType != "xcb_generic_event_t")
        return false;
    return handleEvent(static_cast<const xcb_generic_event_t*>(message));
}

GlobalHotKeys::Status X11GlobalHotKeys::grabAllLockVariants(std::uint8_t keycode, std::uint16_t modifiers, std::uint16_t lockMask)
{
    const std::vector<std::uint16_t> variants = lockVariants(lockMask);
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t variant : variants)
        cookies.push_back(xcb_grab_key_checked(connection_, 1, rootWindow_, modifiers | variant, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    Status status = noError;
    std::vector<std::uint16_t> granted;
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_generic_error_t* error = xcb_request_check(connection_, cookies[i]);
        if (!error) {
            granted.push_back(variants[i]);
            continue;
        }
        if (status == noError)
            status = error->error_code;
        std::free(error);
    }
    if (status == noError)
        return noError;
    // All or nothing: a combination that fires only with some lock lights would baffle the user.
    for (std::uint16_t variant : granted)
        xcb_ungrab_key(connection_, keycode, rootWindow_, modifiers | variant);
    xcb_flush(connection_);
    return status;
}

void X11GlobalHotKeys::ungrabAllLockVariants(const Grab& grab)
{
    for (std::uint16_t variant : lockVariants(grab.lockMask))
        xcb_ungrab_key(connection_, grab.keycode, rootWindow_, grab.modifiers | variant);
}

bool X11GlobalHotKeys::holds(std::uint8_t keycode, std::uint16_t modifiers) const
{
    return std::any_of(grabs_.begin(), grabs_.end(),
                       [&](const Grab& g) { return g.keycode == keycode && g.modifiers == modifiers; });
}

} // namespace quorvel::platform::linux_backend
