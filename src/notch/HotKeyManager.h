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
    Q_PROPERTY(Standing standing READ standing NOTIFY standingChanged)

public:
    // Where the registration stands: not asked for, awaiting the desktop's answer, held, refused (the
    // combination is taken or was declined), or impossible because the session offers no shortcut.
    enum class Standing { off, pending, registered, refused, unavailable };
    Q_ENUM(Standing)

    // The process-wide manager on the installed hot-key service, created on first use and released
    // before the backends go.
    static HotKeyManager& shared();

    explicit HotKeyManager(platform::GlobalHotKeys& hotKeys, QObject* parent = nullptr);
    // Gives the combination back to the system, while the service is still there.
    ~HotKeyManager() override;

    // Replaces the current registration by `combo`; false when the system refused it at once.
    bool registerHotKey(HotKeyCombo combo);
    void unregister();

    bool isRegistered() const { return standing_ == Standing::registered; }
    Standing standing() const { return standing_; }

    // Called on the main queue for every press of the registered combination.
    std::function<void()> onFire;

Q_SIGNALS:
    void isRegisteredChanged(bool isRegistered);
    void standingChanged(quorvel::HotKeyManager::Standing standing);

private:
    void installHandlersIfNeeded();
    void pressed(platform::HotKeyIdentifier identifier);
    void settled(platform::GlobalHotKeys::HotKeyRef hotKey, platform::GlobalHotKeys::Status status);
    void refuse(HotKeyCombo combo, platform::GlobalHotKeys::Status status);
    void setStanding(Standing standing);

    platform::GlobalHotKeys& hotKeys_;
    std::optional<platform::GlobalHotKeys::HotKeyRef> hotKey_;
    std::optional<platform::GlobalHotKeys::HandlerRef> handler_;
    HotKeyCombo combo_ = HotKeyCombo::controlOptionN;
    Standing standing_ = Standing::off;
};

} // namespace quorvel
