#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvel::test {

// A private X server for one test: Xvfb on the first free display number, stopped on destruction.
class XvfbDisplay {
public:
    XvfbDisplay()
    {
        server_.setStandardErrorFile(QProcess::nullDevice());
        // Xvfb writes the display number it chose to the descriptor given, here its standard output.
        server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        if (!server_.waitForStarted(5000))
            return;
        while (!server_.canReadLine())
            if (!server_.waitForReadyRead(10000))
                return;
        name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
    }

    ~XvfbDisplay()
    {
        server_.terminate();
        server_.waitForFinished(5000);
    }

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isRunning() const { return !name_.isEmpty(); }
    // ":N", empty when the server did not start.
    QString name() const { return name_; }

    // Runs xdotool's commands ("key ctrl+space", "keydown n", ...) against this display.
    bool xdotool(const QStringList& arguments) const
    {
        QProcess xdotool;
        xdotool.setProcessEnvironment(environment());
        xdotool.start(QStringLiteral("xdotool"), arguments);
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        return env;
    }

    QProcess server_;
    QString name_;
};

} // namespace quorvel::test
