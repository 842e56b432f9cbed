/*
 * Puts two hot key backends, the portal and the X11 grab, behind one interface and picks between
 * them by session and by what the portal answers. Callers hold references numbered here, and
 * `entries_` maps each to the backend that has the key and to that backend's own reference. A key
 * can therefore move from the portal to the grab, even after registration, while its caller's
 * reference stays the same.
 */
#include "platform/linux/SessionGlobalHotKeys.h"

#include "foundation/Log.h"

#include <algorithm>

namespace quorvel::platform::linux_backend {

SessionGlobalHotKeys::Route SessionGlobalHotKeys::route(Session session)
{
    // A Wayland session that also offers an X display through XWayland still tries the portal
    // first.
    return session.xDisplay && !session.wayland ? Route::grab : Route::portalThenGrab;
}

SessionGlobalHotKeys::SessionGlobalHotKeys(Session session, std::unique_ptr<GlobalHotKeys> portal,
                                           std::unique_ptr<GlobalHotKeys> grab)
    : session_(session)
    , portal_(std::move(portal))
    , grab_(std::move(grab))
{
    for (GlobalHotKeys* backend : {portal_.get(), grab_.get()}) {
        if (!backend)
            continue;
        backend->installPressedHandler([this](HotKeyIdentifier identifier) { deliver(identifier); });
        backend->installSettledHandler(
            [this, backend](HotKeyRef inner, Status status) { innerSettled(backend, inner, status); });
    }
    // Once true this stays true, and later registrations go straight to the grab.
    portalFailed_ = !portal_ || route(session_) == Route::grab;
}

GlobalHotKeys::HandlerInstallation SessionGlobalHotKeys::installPressedHandler(PressedHandler handler)
{
    pressedHandlers_.push_back(std::move(handler));
    return {noError, nextHandlerRef_++};
}

void SessionGlobalHotKeys::installSettledHandler(SettledHandler handler)
{
    settledHandlers_.push_back(std::move(handler));
}

GlobalHotKeys::Registration SessionGlobalHotKeys::registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier)
{
    const HotKeyRef ref = nextRef_++;
    const Entry wanted{nullptr, 0, keyCode, modifiers, identifier};
    if (!portalFailed_) {
        const Registration viaPortal = registerWith(*portal_, ref, wanted);
        // Only `unavailable` leads on to the grab; success or another refusal is the caller's
        // answer.
        if (viaPortal.status != unavailable)
            return viaPortal;
        portalFailed_ = true;
    }
    return registerWith(*grab_, ref, wanted);
}

GlobalHotKeys::Registration SessionGlobalHotKeys::registerWith(GlobalHotKeys& backend, HotKeyRef ref, const Entry& wanted)
{
    const Registration registration = backend.registerHotKey(wanted.keyCode, wanted.modifiers, wanted.identifier);
    if (registration.status != noError || !registration.hotKey)
        return {registration.status, std::nullopt};
    // The entry exists only once the backend's `registerHotKey` has returned; a settlement
    // reported before that would find nothing in `innerSettled` and be dropped.
    Entry entry = wanted;
    entry.backend = &backend;
    entry.inner = *registration.hotKey;
    entries_[ref] = entry;
    if (&backend == grab_.get())
        noteGrabLimits();
    return {noError, ref, registration.pending};
}

GlobalHotKeys::Status SessionGlobalHotKeys::unregisterHotKey(HotKeyRef hotKey)
{
    const auto found = entries_.find(hotKey);
    if (found == entries_.end())
        return unavailable;
    // Copied and erased before the backend is called, so a settlement it reports meanwhile is
    // ignored.
    const Entry entry = found->second;
    entries_.erase(found);
    return entry.backend->unregisterHotKey(entry.inner);
}

void SessionGlobalHotKeys::innerSettled(GlobalHotKeys* backend, HotKeyRef inner, Status status)
{
    // Both halves must match, because each backend hands out its own references and the two may
    // use the same number.
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& pair) {
        return pair.second.backend == backend && pair.second.inner == inner;
    });
    if (found == entries_.end())
        return;
    const HotKeyRef ref = found->first;
    // A user's no stands; a portal that cannot help (or went away) leaves the grab to try.
    if (status == noError || status == declined || backend != portal_.get()) {
        // A key that failed for good is forgotten before the handlers hear of it.
        if (status != noError)
            entries_.erase(found);
        settle(ref, status);
        return;
    }
    // Only `unavailable` rules the portal out for later keys; another failure moves just this key.
    portalFailed_ = portalFailed_ || status == unavailable;
    fallBackToGrab(ref);
}

void SessionGlobalHotKeys::fallBackToGrab(HotKeyRef ref)
{
    // A copy, since the entry is erased next. If the grab succeeds, `registerWith` stores it again
    // under the same `ref` with the new backend and inner reference; if not, it stays gone.
    const Entry wanted = entries_.at(ref);
    entries_.erase(ref);
    const Registration registration = registerWith(*grab_, ref, wanted);
    settle(ref, registration.status);
}

void SessionGlobalHotKeys::noteGrabLimits()
{
    if (!session_.wayland || limitsNoted_)
        return;
    limitsNoted_ = true;
    log::write(lcNotch, QStringLiteral("the global shortcut is an X11 key grab through XWayland: it sees only keys "
                                       "typed into X11 windows."));
}

void SessionGlobalHotKeys::settle(HotKeyRef ref, Status status)
{
    // Handlers run from a copy, so one that installs another does not upset the loop; the newcomer
    // hears the next settlement.
    const std::vector<SettledHandler> handlers = settledHandlers_;
    for (const SettledHandler& handler : handlers)
        handler(ref, status);
}

void SessionGlobalHotKeys::deliver(HotKeyIdentifier identifier)
{
    // The identifier needs no translation, as the backends were given the caller's own.
    const std::vector<PressedHandler> handlers = pressedHandlers_;
    for (const PressedHandler& handler : handlers)
        handler(identifier);
}

} // namespace quorvel::platform::linux_backend
