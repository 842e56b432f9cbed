/*
 * Holds one global shortcut at the hot-key service and tracks how its registration stands.
 * registerHotKey() gives back the old combination, installs the callbacks if needed and asks for
 * the new one; the answer is final at once or arrives later in settled(). A press travels from the
 * service's callback through pressed() to onFire on the main queue. Changes of standing go through
 * setStanding(), which sends the signals.
 */
#include "notch/HotKeyManager.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "platform/BackendScope.h"
#include "platform/Platform.h"

#include <QPointer>

namespace quorvel {

namespace {
constexpr platform::HotKeyIdentifier kIdentifier{platform::fourCharCode("QRVL"), 1};
using platform::GlobalHotKeys;
}

HotKeyManager& HotKeyManager::shared()
{
    return platform::sharedInstance<HotKeyManager>(
        [] { return std::make_unique<HotKeyManager>(platform::get<platform::GlobalHotKeys>()); });
}

HotKeyManager::HotKeyManager(platform::GlobalHotKeys& hotKeys, QObject* parent)
    : QObject(parent)
    , hotKeys_(hotKeys)
{
}

HotKeyManager::~HotKeyManager()
{
    unregister();
}

bool HotKeyManager::registerHotKey(HotKeyCombo combo)
{
    // The old combination goes first, because hotKey_ holds a single reference and both
    // registrations would use the same identifier. If the new one is then refused, nothing is
    // registered; the former combination does not come back.
    unregister();
    installHandlersIfNeeded();
    // Remembered for settled(), which receives only a reference and a status but needs the
    // combination for its log message.
    combo_ = combo;
    const auto registration =
        hotKeys_.registerHotKey(hotKeyCombo::keyCode(combo), hotKeyCombo::carbonModifiers(combo), kIdentifier);
    if (registration.status == GlobalHotKeys::noError && registration.hotKey) {
        hotKey_ = registration.hotKey;
        // A pending registration also returns true: it means "not refused so far", and
        // isRegistered() stays false until settled() reports noError.
        setStanding(registration.pending ? Standing::pending : Standing::registered);
        return true;
    }
    refuse(combo, registration.status);
    return false;
}

void HotKeyManager::unregister()
{
    if (hotKey_) {
        hotKeys_.unregisterHotKey(*hotKey_);
        hotKey_.reset();
    }
    // Runs even when no reference is held, so a refused or unavailable standing is cleared too.
    // Changing from one registered combination to another therefore passes through off, and
    // observers see that step.
    setStanding(Standing::off);
}

void HotKeyManager::installHandlersIfNeeded()
{
    // One flag stands for both callbacks. Installing them again on each registration would run
    // onFire more than once per press.
    if (handler_)
        return;
    // The backend keeps the handlers for good; a manager that is gone by then simply misses the call.
    QPointer<HotKeyManager> self(this);
    handler_ = hotKeys_.installPressedHandler([self](platform::HotKeyIdentifier identifier) {
                           if (self)
                               self->pressed(identifier);
                       }).handler;
    hotKeys_.installSettledHandler([self](GlobalHotKeys::HotKeyRef hotKey, GlobalHotKeys::Status status) {
        if (self)
            self->settled(hotKey, status);
    });
}

void HotKeyManager::pressed(platform::HotKeyIdentifier identifier)
{
    // We register a single hot key, so the signature alone tells it is ours.
    if (identifier.signature != kIdentifier.signature)
        return;
    // onFire is read when the queued task runs, so the function set at that moment is the one
    // called, and an empty one is skipped.
    mainQueue::async(this, [this] {
        if (onFire)
            onFire();
    });
}

void HotKeyManager::settled(GlobalHotKeys::HotKeyRef hotKey, GlobalHotKeys::Status status)
{
    // An answer about a registration already replaced or given back changes nothing.
    if (hotKey_ != hotKey)
        return;
    if (status == GlobalHotKeys::noError) {
        setStanding(Standing::registered);
        return;
    }
    // The backend has dropped it already: nothing to give back.
    hotKey_.reset();
    refuse(combo_, status);
}

void HotKeyManager::refuse(HotKeyCombo combo, GlobalHotKeys::Status status)
{
    const QString label = hotKeyCombo::label(combo);
    switch (status) {
    case GlobalHotKeys::unavailable:
        setStanding(Standing::unavailable);
        log::write(lcNotch, QStringLiteral("no global shortcut in this session (neither a desktop portal nor an X display "
                                           "offers one): ") + label + QStringLiteral(" is off."));
        return;
    case GlobalHotKeys::declined:
        setStanding(Standing::refused);
        log::write(lcNotch, QStringLiteral("could not register ") + label + QStringLiteral(" \u2014 the desktop declined it."));
        return;
    default:
        setStanding(Standing::refused);
        log::write(lcNotch, QStringLiteral("could not register ") + label
                   + QStringLiteral(" \u2014 another app likely owns it (status ") + QString::number(status)
                   + QStringLiteral(")."));
    }
}

void HotKeyManager::setStanding(Standing standing)
{
    if (standing == standing_)
        return;
    // Taken before standing_ changes, to compare afterwards. Going from off to pending sends only
    // standingChanged; going from pending to registered sends both signals. The new value is
    // stored first, so a slot that reads standing() sees it.
    const bool wasRegistered = isRegistered();
    standing_ = standing;
    Q_EMIT standingChanged(standing);
    if (wasRegistered != isRegistered())
        Q_EMIT isRegisteredChanged(isRegistered());
}

} // namespace quorvel
