#pragma once

#include "platform/linux/PortalShortcut.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace quorvel::test {

class FakePortalSession;

// The desktop portal's GlobalShortcuts interface as a test double, published under the portal's name on
// its own connection to a private bus: it creates sessions, binds what it is asked (or answers as told),
// records every call, and emits Activated and a session's Closed on the test's request. Answers come
// either after the method has returned or, like a quick portal, before its reply.
class FakeShortcutsPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
public:
    FakeShortcutsPortal(const QString& busAddress, const QString& connectionName);
    ~FakeShortcutsPortal() override;

    bool isPublished() const { return published_; }

    // Presses the bound shortcut `id` of `session`.
    void activate(const QString& session, const QString& id);
    // The portal ends `session` on its own (the compositor went, the user revoked it).
    void closeFromPortal(const QString& session);

    uint createResponse = 0;
    uint bindResponse = 0;
    bool bindsNothing = false; // answers success with an empty list, as when the user unticks it
    bool answersBeforeReply = false;

    QList<QVariantMap> createOptions;
    QList<QList<platform::linux_backend::PortalShortcut>> boundShortcuts;
    QStringList boundSessions;
    QStringList openSessions;
    QStringList closedSessions;

public Q_SLOTS:
    QDBusObjectPath CreateSession(const QVariantMap& options);
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<quorvel::platform::linux_backend::PortalShortcut>& shortcuts,
                                  const QString& parentWindow, const QVariantMap& options);

private:
    friend class FakePortalSession;
    QString requestPath(const QVariantMap& options) const;
    void respond(const QString& requestPath, uint response, const QVariantMap& results);
    void sessionClosedByClient(const QString& session);

    QString name_;
    QDBusConnection connection_;
    bool published_ = false;
    std::vector<std::unique_ptr<FakePortalSession>> sessions_;
};

// One session object of the fake portal: Close from the client, Closed from the portal.
class FakePortalSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    FakePortalSession(FakeShortcutsPortal& portal, QString path)
        : portal_(portal)
        , path_(std::move(path))
    {
    }
    const QString& path() const { return path_; }

public Q_SLOTS:
    void Close() { portal_.sessionClosedByClient(path_); }

private:
    FakeShortcutsPortal& portal_;
    QString path_;
};

} // namespace quorvel::test
