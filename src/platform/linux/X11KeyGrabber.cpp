/*
 * Finds keycodes for keysyms and takes passive key grabs on a root window, with one request per
 * combination and lock state. Callers read lockMask() once and hand the same value to grab() and
 * later to ungrab(), since both expand it through lockVariants() and must name the same modifier
 * sets. A partly refused grab is undone before its error is returned. Without a usable display,
 * lookups give 0, grab() gives noDisplay and ungrab() does nothing.
 */
#include "platform/linux/X11KeyGrabber.h"

#include "platform/linux/XcbExtensions.h"

#include <X11/keysym.h>

#include <cstdlib>

namespace quorvel::platform::linux_backend {

namespace {

// The current keyboard mapping, read once per use so a changed layout is picked up.
class KeySymbols {
public:
    // The function table may be null; symbols_ is then null too, so testing symbols_ alone covers
    // both cases.
    explicit KeySymbols(xcb_connection_t* connection)
        : calls_(XcbExtensions::keySymbols())
        , symbols_(calls_ ? calls_->alloc(connection) : nullptr)
    {
    }
    ~KeySymbols()
    {
        if (symbols_)
            calls_->free(symbols_);
    }
    // The destructor frees symbols_, so a copy would free it twice.
    KeySymbols(const KeySymbols&) = delete;
    KeySymbols& operator=(const KeySymbols&) = delete;

    xcb_keycode_t keycode(xcb_keysym_t keysym) const
    {
        if (!symbols_)
            return 0;
        // The list belongs to the caller: its first code is copied out before the list is freed. A
        // null list means no key, and free() accepts it.
        xcb_keycode_t* codes = calls_->keycode(symbols_, keysym);
        const xcb_keycode_t first = codes ? codes[0] : 0;
        std::free(codes);
        return first;
    }

private:
    const XcbExtensions::KeySymbols* calls_;
    xcb_key_symbols_t* symbols_;
};

} // namespace

std::vector<std::uint16_t> lockVariants(std::uint16_t lockMask)
{
    std::vector<std::uint16_t> variants;
    // Subtracting one and masking steps to the next smaller subset: 0x12 yields 0x12, 0x10, 0x02
    // and 0. The end test follows the push so that the empty subset is included; stepping on from
    // 0 would wrap round to the full mask and never end.
    for (std::uint16_t subset = lockMask;; subset = (subset - 1) & lockMask) {
        variants.push_back(subset);
        if (subset == 0)
            break;
    }
    return variants;
}

xcb_window_t X11KeyGrabber::firstRootWindow(xcb_connection_t* connection)
{
    if (!connection)
        return 0;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem ? screens.data->root : 0;
}

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* connection, xcb_window_t rootWindow)
    : connection_(connection)
    , rootWindow_(rootWindow)
{
}

bool X11KeyGrabber::hasDisplay() const
{
    // A connection that has broken down counts as no display, just like a null one.
    return connection_ && rootWindow_ && !xcb_connection_has_error(connection_);
}

xcb_keycode_t X11KeyGrabber::keycode(std::uint32_t keysym) const
{
    return hasDisplay() ? KeySymbols(connection_).keycode(keysym) : 0;
}

std::uint16_t X11KeyGrabber::lockMask() const
{
    if (!hasDisplay())
        return 0;
    // Num Lock has no fixed modifier bit, so it is searched for in the server's modifier mapping.
    // A keycode of 0 must not get that far, because unused slots in the mapping also hold 0 and
    // would match.
    const xcb_keycode_t numLock = keycode(XK_Num_Lock);
    std::uint16_t numLockBit = 0;
    xcb_get_modifier_mapping_reply_t* mapping =
        numLock ? xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr) : nullptr;
    if (mapping) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        // The mapping holds eight rows of perModifier keycodes: Shift, Lock, Control, then Mod1 to
        // Mod5. With four per row, a match at index 16 lies in row 4 and gives 1 << 4 = 0x10,
        // Mod2.
        for (int modifier = 0; modifier < 8 && !numLockBit; ++modifier)
            for (int k = 0; k < perModifier; ++k)
                if (keycodes[modifier * perModifier + k] == numLock)
                    numLockBit = std::uint16_t(1u << modifier);
        std::free(mapping);
    }
    return XCB_MOD_MASK_LOCK | numLockBit;
}

int X11KeyGrabber::grab(std::span<const Combination> combinations, std::uint16_t lockMask)
{
    if (!hasDisplay())
        return noDisplay;
    const std::vector<std::uint16_t> variants = lockVariants(lockMask);
    struct Request {
        Combination combination;
        std::uint16_t modifiers;
        xcb_void_cookie_t cookie;
    };
    // Every request goes out before the first check, so the whole set costs one round trip.
    std::vector<Request> requests;
    for (const Combination& combination : combinations)
        for (std::uint16_t variant : variants) {
            const auto modifiers = std::uint16_t(combination.modifiers | variant);
            // The checked form keeps a refusal with its cookie rather than sending it to the event
            // queue. The asynchronous modes let keyboard and pointer events flow on while the grab
            // is active.
            requests.push_back({combination, modifiers,
                                xcb_grab_key_checked(connection_, 1, rootWindow_, modifiers, combination.keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
        }
    int status = 0;
    // Holds pointers into requests, which must therefore not grow from here on.
    std::vector<const Request*> granted;
    // Checking continues after a failure, because the grants that follow it have to be known in
    // order to be undone.
    for (const Request& request : requests) {
        xcb_generic_error_t* error = xcb_request_check(connection_, request.cookie);
        if (!error) {
            granted.push_back(&request);
            continue;
        }
        if (status == 0)
            status = error->error_code;
        std::free(error);
    }
    if (status == 0)
        return 0;
    // A key that works only with some lock lights, or only some of a set of keys, would baffle the user.
    for (const Request* request : granted)
        xcb_ungrab_key(connection_, request->combination.keycode, rootWindow_, request->modifiers);
    awaitServer();
    return status;
}

void X11KeyGrabber::ungrab(std::span<const Combination> combinations, std::uint16_t lockMask)
{
    if (!hasDisplay())
        return;
    for (const Combination& combination : combinations)
        for (std::uint16_t variant : lockVariants(lockMask))
            xcb_ungrab_key(connection_, combination.keycode, rootWindow_, std::uint16_t(combination.modifiers | variant));
    awaitServer();
}

// Ungrabs are not answered; a reply to a later request shows they are done, so a key handed back is
// free for the next client that asks, whichever of us the server serves first.
void X11KeyGrabber::awaitServer()
{
    // Waiting for the reply also sends out the queued ungrabs. The content is of no interest, and
    // a null reply from a failed connection is fine for free().
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

} // namespace quorvel::platform::linux_backend
