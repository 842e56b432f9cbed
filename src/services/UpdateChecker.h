#pragma once

#include "platform/NetworkSession.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel {

class AppSettings;

namespace platform {
class Workspace;
}

// Asks GitHub for the project's latest release and tells whether it is newer than the running
// version. It only ever opens the release page; nothing is downloaded. One silent check at launch at
// most once a day, and a check whenever the user asks for one.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // The outcome of the last check. Equal when the case and its values are.
    class State {
    public:
        enum class Kind { idle, checking, upToDate, available, failed };

        // No check since launch.
        State() = default;

        static State idle() { return State(); }
        static State checking() { return State(Kind::checking); }
        static State upToDate() { return State(Kind::upToDate); }
        // A newer release: its version (the tag without a leading "v") and its web page.
        static State available(const QString& version, const QUrl& url);
        // The text the settings show; empty after a silent check that could not reach GitHub.
        static State failed(const QString& message);

        Kind kind() const { return kind_; }
        bool isChecking() const { return kind_ == Kind::checking; }
        QString version() const { return version_; } // empty unless available
        QUrl url() const { return url_; }            // empty unless available
        QString message() const { return message_; } // empty unless failed

        bool operator==(const State&) const = default;

    private:
        explicit State(Kind kind) : kind_(kind) {}

        Kind kind_ = Kind::idle;
        QString version_;
        QUrl url_;
        QString message_;
    };

    Q_PROPERTY(quorvel::UpdateChecker::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(std::optional<QString> availableVersion READ availableVersion NOTIFY availableVersionChanged)

public:
    // A day: the launch check is due once this long has passed since the last successful check.
    static constexpr double checkInterval = 86400;
    static constexpr double requestTimeout = 10;
    // A release description is a few kilobytes; anything past this is not one.
    static constexpr qint64 maxReplyBytes = 1024 * 1024;

    // The process-wide checker on GitHub's API and the running version, created on first use and
    // released before the backends go.
    static UpdateChecker& shared();

    // `apiBase` is the scheme and host of GitHub's REST API (https://api.github.com). An empty
    // `runningVersion` counts as "0.0.0". The network session and the workspace are the installed ones.
    UpdateChecker(AppSettings& settings, const QUrl& apiBase, const QString& runningVersion, QObject* parent = nullptr);

    const State& state() const { return state_; }
    const std::optional<QString>& availableVersion() const { return availableVersion_; }

    // Where the latest release is asked for, and its web page for people.
    QUrl releasesUrl() const { return releasesUrl_; }
    static QUrl releasesPage();
    // The running version, "0.0.0" when it is unknown.
    QString currentVersion() const { return currentVersion_; }

    // At launch: a silent check, when the preference allows it and the last successful check is more
    // than a day old.
    void checkIfDue();
    // The user's "Check Now": a check in a later turn of the main queue, unless one is under way then.
    void checkNow();
    // Opens the newer release's page while one is known, else the latest release's page.
    void openReleasesPage();

Q_SIGNALS:
    void stateChanged(const quorvel::UpdateChecker::State& state);
    void availableVersionChanged(const std::optional<QString>& version);

private:
    void check(bool userInitiated);
    void replied(const platform::NetworkReply& reply, bool userInitiated);
    void readRelease(const QByteArray& body, bool userInitiated);
    void releaseFound(const QString& version, const QUrl& page);
    platform::NetworkRequest releaseRequest() const;
    void setState(const State& state);
    void setAvailableVersion(const std::optional<QString>& version);

    AppSettings& settings_;
    platform::NetworkSession& network_;
    platform::Workspace& workspace_;
    QUrl releasesUrl_;
    QString currentVersion_;
    State state_;
    std::optional<QString> availableVersion_;
};

// Lets QCOMPARE print states ("failed(GitHub returned 500.)"); the caller frees the text.
char* toString(const UpdateChecker::State& state);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::UpdateChecker::State)
