#pragma once

#include "platform/GlobalHotKeys.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <map>
#include <optional>
#include <vector>

namespace quorvel::platform::linux_backend {

// Hot keys through the XDG desktop portal's GlobalShortcuts interface, the way a Wayland compositor
// lends them out (KDE Plasma's portal offers it; GNOME's on Debian 12 does not). Each registration is a
// portal session with one shortcut whose preferred trigger is the combination; the compositor may ask
// the user, so every registration is pending until the portal answers through the settled handler.
// Every call is asynchronous: the main thread never waits on the portal.
class PortalGlobalHotKeys final : public QObject, public GlobalHotKeys, protected QDBusContext {
    Q_OBJECT
public:
    // The key or a modifier has no name in the portal's trigger syntax.
    static constexpr Status unsupportedCombination = -2;
    static constexpr Status unknownHotKey = -4;
    // The portal ended a session it had granted.
    static constexpr Status sessionClosed = -6;

    explicit PortalGlobalHotKeys(QDBusConnection connection = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    // Closes the sessions still open, so the compositor lets the shortcuts go with the program.
    ~PortalGlobalHotKeys() override;

    HandlerInstallation installPressedHandler(PressedHandler handler) override;
    Registration registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier) override;
    Status unregisterHotKey(HotKeyRef hotKey) override;
    void installSettledHandler(SettledHandler handler) override;

    // The portal's trigger for a classic key code and modifier mask ("CTRL+ALT+n"), when it has one.
    static std::optional<QString> trigger(int keyCode, unsigned modifiers);
    // The shortcut's id at the portal: stable across runs, so the desktop remembers the user's choice.
    static QString shortcutId(HotKeyIdentifier identifier);

private Q_SLOTS:
    // Connected by name: QtDBus delivers bus signals only to slots.
    void onActivated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                     const QVariantMap& options);
    void onSessionClosed(const QVariantMap& details);

private:
    struct Binding {
        HotKeyIdentifier identifier;
        QString trigger;
        QString session; // empty until the portal created it
        bool bound = false;
    };

    void createSession(HotKeyRef ref);
    void sessionCreated(HotKeyRef ref, uint response, const QVariantMap& results);
    void bindShortcut(HotKeyRef ref);
    void shortcutBound(HotKeyRef ref, uint response, const QVariantMap& results);
    // Calls `method` with a request that follows `token`, whose answer goes to `answered`; a failed
    // call means no portal, or one without the interface.
    void send(HotKeyRef ref, const QString& method, const QList<QVariant>& arguments, const QString& token,
              void (PortalGlobalHotKeys::*answered)(HotKeyRef, uint, const QVariantMap&));
    void settle(HotKeyRef ref, Status status);
    void fail(HotKeyRef ref, Status status);
    void followSession(const QString& session, bool follow);
    void closeSession(const QString& session);
    QString nextToken();

    QDBusConnection connection_;
    std::map<HotKeyRef, Binding> bindings_;
    std::vector<PressedHandler> pressedHandlers_;
    std::vector<SettledHandler> settledHandlers_;
    HotKeyRef nextRef_ = 1;
    HandlerRef nextHandlerRef_ = 1;
    quint64 nextToken_ = 1;
};

} // namespace quorvel::platform::linux_backend
