#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace quorvel {

// Turns SIGTERM, SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal closed) into a signal on the
// main thread, so that each ends the program through its normal path (the main loop returns and the
// shutdown handlers run).
//
// The handler only writes a byte into a pipe that the main thread watches. The signals are
// deliberately not blocked for a signalfd: a blocked mask is inherited by every child process across
// exec, and the programs started from here (helpers, the browser a link opens) would then ignore
// them. A caught signal returns to its default action in a child as soon as it execs.
class TerminationSignal final : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 3> caught{SIGTERM, SIGINT, SIGHUP};

    // Routes the caught signals into the pipe from now on. Call first thing in main, before any other start-up
    // work, so that a SIGTERM arriving during start-up is kept for the main loop instead of ending
    // the process on the spot. Calling it again does nothing. False when the pipe or the handler
    // could not be set up (the signals then keep their default action). The handler stays for the life
    // of the process, so a late signal never kills the program half-way through shutting down.
    static bool install();

    // Watches the pipe on the calling thread's event loop (installing first if need be). A SIGTERM
    // caught before this watcher existed is reported as soon as the event loop runs.
    explicit TerminationSignal(QObject* parent = nullptr);

    bool isWatching() const { return notifier_ != nullptr; }

Q_SIGNALS:
    // One or more of the caught signals arrived since the last report.
    void received();

private:
    void drain();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quorvel
