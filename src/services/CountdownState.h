#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvel {

// One countdown: running (a deadline), paused (the time that was left) or idle (neither). A countdown
// that ran out is idle too; the timer model remembers when it finished. Time is measured on the
// scheduler's monotonic uptime (`endsAt`), so moving the wall clock neither stretches nor shortens
// it; the wall-clock `deadline` only labels the end.
struct CountdownState {
    std::optional<QDateTime> deadline;      // present exactly while it runs
    std::optional<double> pausedRemaining;  // seconds, present exactly while it is paused
    double total = 0;                       // seconds, the full length including extensions
    std::optional<double> endsAt;           // the scheduler's uptime at the end, present with `deadline`

    static const CountdownState idle;

    bool isRunning() const { return deadline.has_value(); }
    bool isIdle() const { return !deadline && !pausedRemaining; }
    // A running countdown of `seconds` from `now` (wall clock) and `uptime` (the scheduler's).
    static CountdownState running(double seconds, double total, const QDateTime& now, double uptime);
    // The state frozen at `uptime`; unchanged when it is not running.
    CountdownState paused(double uptime) const;
    // Seconds left at `uptime`, never below 0 (0 when idle).
    double remaining(double uptime) const;

    // Time left as a clock: "0:05", "59:59", "1:00:00" (whole seconds, rounded up).
    static QString clock(double seconds);
    // A length as a preset chip names it: "5 min", "1 hr", "1:30".
    static QString label(double seconds);

    bool operator==(const CountdownState&) const = default;
};

// Seconds from `from` to `to`, negative when `to` lies before.
double secondsBetween(const QDateTime& from, const QDateTime& to);
// `moment` moved by `seconds` (millisecond precision).
QDateTime addingSeconds(const QDateTime& moment, double seconds);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::CountdownState)
