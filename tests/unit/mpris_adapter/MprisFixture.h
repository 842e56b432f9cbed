#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace quorvel::test {

// A session bus of the test's own (dbus-daemon), ended with the fixture.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    bool isUp() const { return !address_.isEmpty(); }
    QString address() const { return address_; }
    QProcessEnvironment environment() const;

private:
    QProcess daemon_;
    QString address_;
};

// The fake MPRIS player of tests/support, driven through its standard input.
class FakePlayer {
public:
    FakePlayer(const PrivateSessionBus& bus, const QString& name, const QString& desktopEntry);
    ~FakePlayer();
    bool isReady() const { return ready_; }
    // One command (see the script's usage).
    void apply(const QJsonObject& command);
    // Waits for the next "call ..." line the player printed; empty when none came in time.
    QString nextCall();
    // Asks the player to quit and waits for it to exit.
    bool quit();

private:
    QProcess process_;
    bool ready_ = false;
};

// The real adapter script with its library installed in a temporary framework folder.
class Adapter {
public:
    explicit Adapter(const PrivateSessionBus& bus);
    ~Adapter();

    struct Run {
        int exitCode = -1;
        QByteArray output;
        QByteArray errorOutput;
    };
    // A one-shot command ("get", "send 2", "seek 100"), waited for.
    Run run(const QStringList& arguments, std::optional<QProcessEnvironment> environment = std::nullopt) const;
    // The first state line a "get" prints, as its payload.
    QJsonObject currentState() const;

    // Starts the stream as the program does.
    bool startStream();
    // The next state the stream printed; absent when none came in time.
    std::optional<QJsonObject> nextState();
    // The next state whose key has the given value, skipping others on the way.
    std::optional<QJsonObject> stateWhere(const QString& key, const QJsonValue& value);
    int statesReceived() const { return received_; }

private:
    QStringList commandLine(const QStringList& arguments) const;

    QTemporaryDir framework_;
    QProcessEnvironment environment_;
    QProcess stream_;
    int received_ = 0;
};

// The repository's folder (tests run from the build tree).
QString sourceDir();

} // namespace quorvel::test
