#pragma once

#include "notch/HotKeyCombo.h"
#include "platform/GlobalHotKeys.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quorvel {

// The one system-wide shortcut that pins the notch panel open: at most one combination is registered
// at a time, and a press reaches `onFire` on the main queue.
class HotKeyManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRegistered READ isRegistered NOTIFY isRegisteredChanged)

public:
    // The process-wide manager on the installed hot-key service, created on first use and released
    // before the backends go.
    static HotKeyManager& shared();

    explicit HotKeyManager(platform::GlobalHotKeys& hotKeys, QObject* parent = nullptr);
    // Gives the combination back to the system, while the service is still there.
    ~HotKeyManager() override;

    // Replaces the current registration by `combo`; true when the system accepted it.
    bool registerHotKey(HotKeyCombo combo);
    void unregister();

    bool isRegistered() const { return isRegistered_; }

    // Called on the main queue for every press of the registered combination.
    std::function<void()> onFire;

Q_SIGNALS:
    void isRegisteredChanged(bool isRegistered);

private:
    void installHandlerIfNeeded();
    void pressed(platform::HotKeyIdentifier identifier);
    void setRegistered(bool registered);

    platform::GlobalHotKeys& hotKeys_;
    std::optional<platform::GlobalHotKeys::HotKeyRef> hotKey_;
    std::optional<platform::GlobalHotKeys::HandlerRef> handler_;
    bool isRegistered_ = false;
};

} // namespace quorvel
