/*
 * Turns a key code and modifier mask into a desktop shortcut held by its own portal session.
 * registerHotKey stores a binding and returns at once; the work goes on as answers arrive, from
 * createSession through sessionCreated and bindShortcut to shortcutBound, and ends in settle or
 * fail. The answers share bindings_ and look their entry up by ref again, because unregisterHotKey
 * may have removed it in the meantime. Once bound, presses come in through onActivated, and a
 * session the portal ends is reported through onSessionClosed.
 */
#include "platform/linux/PortalGlobalHotKeys.h"

#include "platform/linux/PortalRequest.h"
#include "platform/linux/PortalShortcut.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include <algorithm>

namespace quorvel::platform::linux_backend {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");
const QString kDescription = QStringLiteral("Open and close the notch panel");

struct KeyName {
    int keyCode; // classic virtual key code
    const char* name; // XKB keysym name, as the shortcut syntax wants it
};
constexpr KeyName kKeys[] = {{45, "n"}, {49, "space"}};

struct ModifierName {
    unsigned carbon;
    const char* name;
};
// The order here is the order in the trigger text, so 0x1100 with key 49 becomes CTRL+LOGO+space.
constexpr ModifierName kModifiers[] = {{0x1000, "CTRL"}, {0x800, "ALT"}, {0x200, "SHIFT"}, {0x100, "LOGO"}};

// Older portals hand the session back as a string, newer ones may send an object path.
QString sessionHandle(const QVariantMap& results)
{
    // A missing key or any other type ends as an empty string, which sessionCreated treats as
    // failure.
    const QVariant value = results.value(QStringLiteral("session_handle"));
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}
} // namespace

PortalGlobalHotKeys::PortalGlobalHotKeys(QDBusConnection connection, QObject* parent)
    : QObject(parent)
    , connection_(std::move(connection))
{
    PortalShortcut::registerTypes();
    // QtDBus looks the slot's parameter types up by name, which fails for a type not yet registered.
    qRegisterMetaType<QDBusObjectPath>();
    if (connection_.isConnected())
        connection_.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                            SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
}

PortalGlobalHotKeys::~PortalGlobalHotKeys()
{
    for (const auto& [ref, binding] : bindings_)
        closeSession(binding.session);
}

GlobalHotKeys::HandlerInstallation PortalGlobalHotKeys::installPressedHandler(PressedHandler handler)
{
    pressedHandlers_.push_back(std::move(handler));
    return {noError, nextHandlerRef_++};
}

void PortalGlobalHotKeys::installSettledHandler(SettledHandler handler)
{
    settledHandlers_.push_back(std::move(handler));
}

std::optional<QString> PortalGlobalHotKeys::trigger(int keyCode, unsigned modifiers)
{
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const KeyName& k) { return k.keyCode == keyCode; });
    if (key == std::end(kKeys))
        return std::nullopt;
    QString result;
    for (const ModifierName& modifier : kModifiers) {
        if (modifiers & modifier.carbon) {
            result += QLatin1String(modifier.name) + QLatin1Char('+');
            // Each named bit is cleared, so whatever remains has no name: 0x300 ends at 0, while
            // 0x500 leaves 0x400 and is refused.
            modifiers &= ~modifier.carbon;
        }
    }
    // A modifier we cannot name would bind a different combination.
    if (modifiers != 0)
        return std::nullopt;
    return result + QLatin1String(key->name);
}

QString PortalGlobalHotKeys::shortcutId(HotKeyIdentifier identifier)
{
    QString signature;
    // The four bytes become characters from the highest down: signature 0x41424344 with id 7 gives
    // abcd-7.
    for (int shift = 24; shift >= 0; shift -= 8)
        signature += QChar(char((identifier.signature >> shift) & 0xff));
    return signature.toLower() + QLatin1Char('-') + QString::number(identifier.id);
}

GlobalHotKeys::Registration PortalGlobalHotKeys::registerHotKey(int keyCode, unsigned modifiers, HotKeyIdentifier identifier)
{
    if (!connection_.isConnected())
        return {unavailable, std::nullopt};
    const std::optional<QString> wanted = trigger(keyCode, modifiers);
    if (!wanted)
        return {unsupportedCombination, std::nullopt};
    const HotKeyRef ref = nextRef_++;
    // The entry has to exist before the call goes out, since the answers look it up by ref. The
    // noError returned below only means the request is under way; the outcome reaches the settled
    // handlers.
    bindings_[ref] = {identifier, *wanted, {}, false};
    createSession(ref);
    return {noError, ref, true};
}

GlobalHotKeys::Status PortalGlobalHotKeys::unregisterHotKey(HotKeyRef hotKey)
{
    const auto found = bindings_.find(hotKey);
    if (found == bindings_.end())
        return unknownHotKey;
    // A session still being created is closed when the portal names it (sessionCreated).
    closeSession(found->second.session);
    // With the entry gone, a late answer for this ref finds nothing and the settled handlers are
    // not called.
    bindings_.erase(found);
    return noError;
}

void PortalGlobalHotKeys::createSession(HotKeyRef ref)
{
    const QString token = nextToken();
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), nextToken()}};
    send(ref, QStringLiteral("CreateSession"), {options}, token, &PortalGlobalHotKeys::sessionCreated);
}

void PortalGlobalHotKeys::sessionCreated(HotKeyRef ref, uint response, const QVariantMap& results)
{
    const QString session = response == PortalRequest::success ? sessionHandle(results) : QString();
    const auto found = bindings_.find(ref);
    if (found == bindings_.end()) {
        // The hot key was unregistered while the session was being made; no binding holds this
        // session's path, so it is closed here.
        closeSession(session);
        return;
    }
    if (session.isEmpty()) {
        fail(ref, unavailable);
        return;
    }
    // Stored first because bindShortcut reads the session back from the binding, and followed
    // before binding so that a close while the bind is pending is not missed.
    found->second.session = session;
    followSession(session, true);
    bindShortcut(ref);
}

void PortalGlobalHotKeys::bindShortcut(HotKeyRef ref)
{
    const Binding& binding = bindings_.at(ref);
    const QString token = nextToken();
    const PortalShortcut shortcut{shortcutId(binding.identifier),
                                  {{QStringLiteral("description"), kDescription},
                                   {QStringLiteral("preferred_trigger"), binding.trigger}}};
    // fromValue keeps the D-Bus types, an object path and an array of structures, which plain
    // strings would not match in the method's signature.
    const QList<QVariant> arguments{QVariant::fromValue(QDBusObjectPath(binding.session)),
                                    QVariant::fromValue(QList<PortalShortcut>{shortcut}), QString(),
                                    QVariantMap{{QStringLiteral("handle_token"), token}}};
    send(ref, QStringLiteral("BindShortcuts"), arguments, token, &PortalGlobalHotKeys::shortcutBound);
}

void PortalGlobalHotKeys::shortcutBound(HotKeyRef ref, uint response, const QVariantMap& results)
{
    const auto found = bindings_.find(ref);
    if (found == bindings_.end())
        return;
    if (response == PortalRequest::cancelled) {
        fail(ref, declined);
        return;
    }
    if (response != PortalRequest::success) {
        fail(ref, unavailable);
        return;
    }
    // The user may have left our shortcut out of what the desktop bound.
    const QString id = shortcutId(found->second.identifier);
    const QList<PortalShortcut> bound = PortalShortcut::fromVariant(results.value(QStringLiteral("shortcuts")));
    const bool ours = std::any_of(bound.begin(), bound.end(), [&](const PortalShortcut& s) { return s.id == id; });
    if (!ours) {
        fail(ref, declined);
        return;
    }
    // onActivated ignores the binding until this is set. Nothing uses found after settle, because
    // a handler may unregister the hot key and invalidate it.
    found->second.bound = true;
    settle(ref, noError);
}

void PortalGlobalHotKeys::send(HotKeyRef ref, const QString& method, const QList<QVariant>& arguments,
                               const QString& token, void (PortalGlobalHotKeys::*answered)(HotKeyRef, uint, const QVariantMap&))
{
    // Made before the call is sent, since the portal may emit the response signal before the
    // method's own reply arrives.
    auto* request = new PortalRequest(
        connection_, token,
        [this, ref, answered](uint response, const QVariantMap& results) { (this->*answered)(ref, response, results); },
        this);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call), this);
    // The request may be gone when the reply comes; the QPointer is then null, so delete does
    // nothing and follow is skipped.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, ref, request = QPointer<PortalRequest>(request)](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    // No portal on the bus, or one whose desktop lends out no shortcuts.
                    delete request;
                    fail(ref, unavailable);
                    return;
                }
                if (request)
                    request->follow(reply.value().path());
            });
}

void PortalGlobalHotKeys::settle(HotKeyRef ref, Status status)
{
    // Copied so that a handler installing another one cannot reallocate the list being walked.
    const std::vector<SettledHandler> handlers = settledHandlers_;
    for (const SettledHandler& handler : handlers)
        handler(ref, status);
}

void PortalGlobalHotKeys::fail(HotKeyRef ref, Status status)
{
    const auto found = bindings_.find(ref);
    if (found == bindings_.end())
        return;
    closeSession(found->second.session);
    // Erased before the handlers run, so one that registers the same combination again does not
    // meet the failed entry.
    bindings_.erase(found);
    settle(ref, status);
}

void PortalGlobalHotKeys::onActivated(const QDBusObjectPath& session, const QString& shortcutId,
                                      qulonglong timestamp, const QVariantMap& options)
{
    Q_UNUSED(timestamp);
    Q_UNUSED(options);
    for (const auto& [ref, binding] : bindings_) {
        // The class name is spelled out because the parameter shortcutId hides the static method
        // here.
        if (!binding.bound || binding.session != session.path() || PortalGlobalHotKeys::shortcutId(binding.identifier) != shortcutId)
            continue;
        const HotKeyIdentifier pressed = binding.identifier;
        // A handler may change the registrations; work on copies.
        const std::vector<PressedHandler> handlers = pressedHandlers_;
        for (const PressedHandler& handler : handlers)
            handler(pressed);
        // Returning matters: a handler may have erased this binding, which leaves the loop's
        // iterator unusable.
        return;
    }
}

void PortalGlobalHotKeys::onSessionClosed(const QVariantMap& details)
{
    Q_UNUSED(details);
    // The session is identified by the path of the object that sent the signal, not by an
    // argument.
    const QString session = message().path();
    for (const auto& [ref, binding] : bindings_) {
        if (binding.session != session)
            continue;
        // ref points into the map entry, so its value is saved before erase destroys it.
        const HotKeyRef lost = ref;
        // The portal has already ended the session, so only the signal connection is dropped and
        // Close is not sent.
        followSession(session, false);
        bindings_.erase(lost);
        settle(lost, sessionClosed);
        return;
    }
}

void PortalGlobalHotKeys::followSession(const QString& session, bool follow)
{
    const QString signal = QStringLiteral("Closed");
    if (follow)
        connection_.connect(kService, session, kSessionInterface, signal, this, SLOT(onSessionClosed(QVariantMap)));
    else
        connection_.disconnect(kService, session, kSessionInterface, signal, this, SLOT(onSessionClosed(QVariantMap)));
}

void PortalGlobalHotKeys::closeSession(const QString& session)
{
    if (session.isEmpty())
        return;
    // Unfollowed first, so a Closed signal caused by this call does not come back as a lost
    // session.
    followSession(session, false);
    connection_.asyncCall(QDBusMessage::createMethodCall(kService, session, kSessionInterface, QStringLiteral("Close")));
}

QString PortalGlobalHotKeys::nextToken()
{
    // The counter keeps tokens distinct within this object, as the portal builds object paths from
    // them.
    return QStringLiteral("quorvel%1").arg(nextToken_++);
}

} // namespace quorvel::platform::linux_backend
