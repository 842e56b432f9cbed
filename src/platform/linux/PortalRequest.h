#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace quorvel::platform::linux_backend {

// One outstanding request of the XDG desktop portal: the portal answers a method call at once with a
// request object and later emits that object's Response signal (0 success, 1 cancelled by the user,
// 2 another failure). The signal is followed from before the call, on the path the portal will use,
// so a quick answer is not missed. Delivers the answer once, then goes (deleteLater).
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(uint response, const QVariantMap& results)>;

    static constexpr uint success = 0;
    static constexpr uint cancelled = 1;

    // Follows the request `token` of this connection will create; `answer` runs at most once.
    PortalRequest(QDBusConnection connection, const QString& token, Answer answer, QObject* parent = nullptr);
    ~PortalRequest() override;

    // The request path the portal derives from the caller's bus name and the token.
    static QString expectedPath(const QDBusConnection& connection, const QString& token);
    // An older portal may answer with another path than the expected one: follow that instead.
    void follow(const QString& path);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    bool listen(const QString& path);
    void stopListening();

    QDBusConnection connection_;
    QString path_;
    Answer answer_;
};

} // namespace quorvel::platform::linux_backend
