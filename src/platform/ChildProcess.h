#pragma once

#include <QByteArray>
#include <QObject>

namespace quorvel::platform {

// A running child process whose standard output is read as it comes. Signals arrive on the main
// thread. Destroying the object ends the child if it still runs.
class ChildProcess : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks the child to end (SIGTERM). `exited` follows once it has.
    virtual void terminate() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    // The bytes that became available, in arbitrary chunks: a chunk may end inside a line.
    void outputReceived(const QByteArray& chunk);
    // `exitStatus` is the exit code, or the signal number when `crashed`.
    void exited(int exitStatus, bool crashed);
};

} // namespace quorvel::platform
