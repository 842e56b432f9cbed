/*
 * Carries termination signals from the handler to the event loop through a pipe shared by the
 * whole process. install opens the pipe and sets the handlers, onTerminationSignal writes a byte,
 * and drain empties the pipe and emits received.
 */
#include "app/TerminationSignal.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {

// Written by the signal handler, read on the main thread; -1 until installed.
volatile int pipeWriteEnd = -1;
int pipeReadEnd = -1;

extern "C" void onTerminationSignal(int)
{
    // The interrupted code may be about to read errno, so the write must not leave its own value
    // there.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds an unread report, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeWriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

bool TerminationSignal::install()
{
    if (pipeReadEnd >= 0)
        return true;
    std::array<int, 2> ends{};
    // Non-blocking ends keep the handler from hanging on a full pipe and let drain stop at an
    // empty one.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    pipeReadEnd = ends[0];
    pipeWriteEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : TerminationSignal::caught) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            ::close(ends[0]);
            ::close(ends[1]);
            pipeReadEnd = -1;
            pipeWriteEnd = -1;
            return false;
        }
    }
    return true;
}

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent)
{
    if (!install())
        return;
    notifier_ = new QSocketNotifier(pipeReadEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::drain);
}

void TerminationSignal::drain()
{
    std::array<char, 64> bytes{};
    bool any = false;
    while (::read(pipeReadEnd, bytes.data(), bytes.size()) > 0)
        any = true;
    // Three signals in quick succession leave three bytes but give one report.
    if (any)
        Q_EMIT received();
}

} // namespace quorvel
