/*
 * Starts a separate D-Bus daemon for a test and ends it with the owning object. The constructor
 * writes a configuration into a temporary folder, launches the daemon and reads back its address
 * and process ID. A failed step throws nothing, so callers check isRunning() before they use
 * address().
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <signal.h>

namespace quorvel::test {

// A dbus-daemon of the test's own, with no service activation, so no real desktop service answers.
// Stopped with the object.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        if (!dir_.isValid())
            return;
        const QString config = dir_.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // The %1 becomes the temporary folder, where the daemon creates its socket.
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                  "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(dir_.path())
                       .toUtf8());
        file.close();
        QProcess daemon;
        // With --fork the launched process exits once the daemon is in the background, so waiting
        // for it to finish doesn't wait for the bus itself.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                      QStringLiteral("--print-pid=1"), QStringLiteral("--fork")});
        if (!daemon.waitForFinished(10000))
            return;
        const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        if (lines.size() != 2)
            return;
        address_ = lines.at(0).trimmed();
        // Text that isn't a number converts to 0, which counts as not running.
        pid_ = lines.at(1).trimmed().toLongLong();
    }
    ~PrivateSessionBus()
    {
        // The check matters because kill() with process ID 0 would signal the test's whole process
        // group.
        if (pid_ > 0)
            ::kill(static_cast<pid_t>(pid_), SIGTERM);
    }
    // A copy would signal the same process a second time.
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool isRunning() const { return pid_ > 0 && !address_.isEmpty(); }
    QString address() const { return address_; }

private:
    QTemporaryDir dir_;
    QString address_;
    qint64 pid_ = 0;
};

} // namespace quorvel::test
