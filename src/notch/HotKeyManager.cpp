#include "notch/HotKeyManager.h"

#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "platform/BackendScope.h"
#include "platform/Platform.h"

#include <QPointer>

namespace quorvel {

namespace {
constexpr platform::HotKeyIdentifier kIdentifier{platform::fourCharCode("QRVL"), 1};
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
    unregister();
    installHandlerIfNeeded();
    const auto registration =
        hotKeys_.registerHotKey(hotKeyCombo::keyCode(combo), hotKeyCombo::carbonModifiers(combo), kIdentifier);
    if (registration.status == platform::GlobalHotKeys::noError && registration.hotKey) {
        hotKey_ = registration.hotKey;
        setRegistered(true);
        return true;
    }
    setRegistered(false);
    log::write(lcNotch, QStringLiteral("could not register ") + hotKeyCombo::label(combo)
               + QStringLiteral(" \u2014 another app likely owns it (status ") + QString::number(registration.status)
               + QStringLiteral(")."));
    return false;
}

void HotKeyManager::unregister()
{
    if (!hotKey_)
        return;
    hotKeys_.unregisterHotKey(*hotKey_);
    hotKey_.reset();
    setRegistered(false);
}

void HotKeyManager::installHandlerIfNeeded()
{
    if (handler_)
        return;
    // The backend keeps the handler for good; a manager that is gone by then simply misses the press.
    QPointer<HotKeyManager> self(this);
    handler_ = hotKeys_.installPressedHandler([self](platform::HotKeyIdentifier identifier) {
                           if (self)
                               self->pressed(identifier);
                       }).handler;
}

void HotKeyManager::pressed(platform::HotKeyIdentifier identifier)
{
    // We register a single hot key, so the signature alone tells it is ours.
    if (identifier.signature != kIdentifier.signature)
        return;
    mainQueue::async(this, [this] {
        if (onFire)
            onFire();
    });
}

void HotKeyManager::setRegistered(bool registered)
{
    if (registered == isRegistered_)
        return;
    isRegistered_ = registered;
    Q_EMIT isRegisteredChanged(registered);
}

} // namespace quorvel
