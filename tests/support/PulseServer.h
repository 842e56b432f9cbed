#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace quorvel::test {

// A private PulseAudio daemon with two null sinks ("first", described "First", the default, and
// "second", described "Second"), on its own socket in a temporary runtime folder, with a throw-away
// HOME. Stopped on destruction; kill() and start() let a test take the server away and bring it back.
class PulseServer {
public:
    PulseServer()
    {
        QDir(folder_.path()).mkdir(QStringLiteral("run"));
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        start();
    }
    ~PulseServer() { kill(); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    QByteArray address() const { return "unix:" + socketPath().toLocal8Bit(); }
    bool isRunning() const { return daemon_.state() == QProcess::Running && QFile::exists(socketPath()); }

    // Starts the daemon and waits until its socket answers (at most 10 s); false when it does not.
    bool start()
    {
        daemon_.setProcessEnvironment(environment());
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        daemon_.setStandardOutputFile(folder_.filePath(QStringLiteral("daemon.log")), QIODevice::Append);
        daemon_.start(QStringLiteral("pulseaudio"),
                      {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--use-pid-file=no", "--disable-shm=yes",
                       "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socketPath(),
                       "--load=module-null-sink sink_name=first sink_properties=device.description=First",
                       "--load=module-null-sink sink_name=second sink_properties=device.description=Second"});
        if (!daemon_.waitForStarted(5000))
            return false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (pactl({"info"}).contains("Server Name"))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void kill()
    {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.kill();
        daemon_.waitForFinished(5000);
        QFile::remove(socketPath());
    }

    // Runs pactl against this server and returns what it printed; empty when it failed.
    QString pactl(const QStringList& arguments) const
    {
        QString output;
        return run(arguments, &output) ? output : QString();
    }

    // Runs pactl against this server; true when it succeeded.
    bool run(const QStringList& arguments, QString* output = nullptr) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.start(QStringLiteral("pactl"), QStringList{"-s", QString::fromLocal8Bit(address())} + arguments);
        if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(tool.readAllStandardOutput());
        return true;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), folder_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address()));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

private:
    QString socketPath() const { return folder_.filePath(QStringLiteral("native")); }

    QTemporaryDir folder_;
    QProcess daemon_;
};

} // namespace quorvel::test
