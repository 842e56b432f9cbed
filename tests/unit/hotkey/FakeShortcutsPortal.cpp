/*
 * Plays the desktop's global shortcuts portal on the bus at a given address, so that a client can
 * go through the whole exchange over D-Bus. CreateSession and BindShortcuts return a request path,
 * and the outcome follows separately as a Response signal on that path. Fields such as
 * createResponse and bindsNothing choose the answers, and others record the calls. activate and
 * closeFromPortal send the signals that a portal emits unasked.
 */
#include "FakeShortcutsPortal.h"

#include <QDBusMessage>
#include <QMetaObject>

namespace quorvel::test {

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

// Turns a unique bus name into the form used in portal paths: ":1.42" becomes "1_42".
QString senderPart(const QString& uniqueName)
{
    QString sender = uniqueName.mid(1);
    return sender.replace(QLatin1Char('.'), QLatin1Char('_'));
}
} // namespace

FakeShortcutsPortal::FakeShortcutsPortal(const QString& busAddress, const QString& connectionName)
    : name_(connectionName)
    , connection_(QDBusConnection::connectToBus(busAddress, connectionName))
{
    // Comes before the export, because BindShortcuts takes a list of a custom type that Qt D-Bus
    // can only unpack once it is registered.
    platform::linux_backend::PortalShortcut::registerTypes();
    connection_.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    // The name is claimed last, so a client that sees the service finds its object in place. The
    // result is false if the name could not be taken.
    published_ = connection_.registerService(kService);
}

FakeShortcutsPortal::~FakeShortcutsPortal()
{
    for (const auto& session : sessions_)
        connection_.unregisterObject(session->path());
    connection_.unregisterService(kService);
    connection_.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(name_);
}

// A client can work out the same path from its own bus name and its handle_token, and so listen
// before it calls. message() is the call being handled, so this is valid only inside an exported
// slot.
QString FakeShortcutsPortal::requestPath(const QVariantMap& options) const
{
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + senderPart(message().service()) + QLatin1Char('/')
        + options.value(QStringLiteral("handle_token")).toString();
}

void FakeShortcutsPortal::respond(const QString& path, uint response, const QVariantMap& results)
{
    // Captures copies, because a queued send runs after the caller's arguments are gone.
    auto send = [this, path, response, results] {
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        connection_.send(signal);
    };
    // Sent directly, the signal leaves before the method's reply; queued, it waits for the event
    // loop and follows it.
    if (answersBeforeReply)
        send();
    else
        QMetaObject::invokeMethod(this, send, Qt::QueuedConnection);
}

QDBusObjectPath FakeShortcutsPortal::CreateSession(const QVariantMap& options)
{
    createOptions.append(options);
    const QString request = requestPath(options);
    const QString session = QStringLiteral("/org/freedesktop/portal/desktop/session/") + senderPart(message().service())
        + QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
    QVariantMap results;
    // With any other code no session comes into being and the results go out empty.
    if (createResponse == 0) {
        sessions_.push_back(std::make_unique<FakePortalSession>(*this, session));
        connection_.registerObject(session, sessions_.back().get(), QDBusConnection::ExportAllSlots);
        openSessions.append(session);
        results.insert(QStringLiteral("session_handle"), session);
    }
    respond(request, createResponse, results);
    return QDBusObjectPath(request);
}

QDBusObjectPath FakeShortcutsPortal::BindShortcuts(const QDBusObjectPath& session,
                                                   const QList<platform::linux_backend::PortalShortcut>& shortcuts,
                                                   const QString& parentWindow, const QVariantMap& options)
{
    Q_UNUSED(parentWindow);
    // Recorded before the outcome is chosen, so refused calls are listed too.
    boundSessions.append(session.path());
    boundShortcuts.append(shortcuts);
    QList<platform::linux_backend::PortalShortcut> bound;
    // bindsNothing still reports success, with an empty list, whereas a nonzero bindResponse
    // leaves the list out.
    if (!bindsNothing) {
        for (const auto& shortcut : shortcuts)
            bound.append({shortcut.id,
                          {{QStringLiteral("description"), shortcut.options.value(QStringLiteral("description"))},
                           {QStringLiteral("trigger_description"),
                            shortcut.options.value(QStringLiteral("preferred_trigger"))}}});
    }
    QVariantMap results;
    if (bindResponse == 0)
        results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
    respond(requestPath(options), bindResponse, results);
    return QDBusObjectPath(requestPath(options));
}

// Neither argument is checked against what was bound, so a test can also activate an unknown id or
// a closed session.
void FakeShortcutsPortal::activate(const QString& session, const QString& id)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
    signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234) << QVariantMap();
    connection_.send(signal);
}

void FakeShortcutsPortal::closeFromPortal(const QString& session)
{
    QDBusMessage signal = QDBusMessage::createSignal(session, QStringLiteral("org.freedesktop.portal.Session"),
                                                     QStringLiteral("Closed"));
    signal << QVariantMap();
    connection_.send(signal);
    // closedSessions is left alone, which keeps this kind of closing apart from
    // sessionClosedByClient.
    openSessions.removeAll(session);
}

// Updates the lists only; the session object stays in sessions_ until the destructor.
void FakeShortcutsPortal::sessionClosedByClient(const QString& session)
{
    closedSessions.append(session);
    openSessions.removeAll(session);
}

} // namespace quorvel::test
