/*
 * Moves a countdown between running and paused and formats its lengths as text. Each transition
 * returns a new value, and the time left is taken from uptime alone, so callers must pass the same
 * uptime clock throughout.
 */
#include "services/CountdownState.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Texts are made for lengths a person sets; anything beyond (or infinite) is shown as this many seconds
// so the whole-number arithmetic below stays exact.
constexpr double longestFormatted = 1e15;

double formattable(double seconds)
{
    // Clamping would let NaN through, and converting that to an integer is undefined.
    if (std::isnan(seconds))
        return 0;
    return std::clamp(seconds, -longestFormatted, longestFormatted);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // Division truncates toward zero, so -90 / 60 gives -1; the correction makes it -2.
    const qint64 quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

} // namespace

const CountdownState CountdownState::idle{};

CountdownState CountdownState::running(double seconds, double total, const QDateTime& now, double uptime)
{
    return CountdownState{addingSeconds(now, seconds), std::nullopt, total, uptime + seconds};
}

CountdownState CountdownState::paused(double uptime) const
{
    // Idle and already paused states come back unchanged.
    if (!deadline)
        return *this;
    const double left = pausedRemaining ? *pausedRemaining : remaining(uptime);
    return CountdownState{std::nullopt, std::max(0.0, left), total, std::nullopt};
}

double CountdownState::remaining(double uptime) const
{
    if (pausedRemaining)
        return std::max(0.0, *pausedRemaining);
    if (endsAt)
        return std::max(0.0, *endsAt - uptime);
    return 0;
}

QString CountdownState::clock(double seconds)
{
    // Rounding up comes before the split, so 59.2 seconds reads "1:00" and 0:00 appears only at
    // the end.
    const auto s = static_cast<qint64>(std::ceil(std::max(0.0, formattable(seconds))));
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

QString CountdownState::label(double seconds)
{
    // Whole hours are tested first: 7200 gives "2 hr", 5400 gives "1:30", and 90 gives "1 min".
    const auto s = static_cast<qint64>(std::round(formattable(seconds)));
    if (s % 3600 == 0)
        return QStringLiteral("%1 hr").arg(s / 3600);
    if (s >= 3600)
        return QString::asprintf("%lld:%02lld", s / 3600, (s % 3600) / 60);
    return QStringLiteral("%1 min").arg(floorDiv(s, 60));
}

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return static_cast<double>(from.msecsTo(to)) / 1000.0;
}

QDateTime addingSeconds(const QDateTime& moment, double seconds)
{
    return moment.addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

} // namespace quorvel
