#include "design/MinuteTimeline.h"

#include "foundation/Scheduler.h"

#include <QTimeZone>

namespace quorvel {

namespace {
// Timers up to this long are precise; longer ones are coarse.
constexpr double kPreciseLimit = 2.0;
// A coarse timer may be off by 5 % of its delay; stopping at 90 % keeps it short of the boundary.
constexpr double kCoarseShare = 0.9;
// Lands just past the boundary, so the wake reads the new minute.
constexpr double kPastBoundary = 0.001;
} // namespace

QDateTime MinuteTimeline::minuteOf(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    const qint64 minuteMs = 60'000;
    const qint64 floor = ms >= 0 ? ms - ms % minuteMs : ms - ((ms % minuteMs) + minuteMs) % minuteMs;
    return QDateTime::fromMSecsSinceEpoch(floor, time.timeZone());
}

double MinuteTimeline::delayBeforeCheck(const QDateTime& now)
{
    const double toBoundary = minuteOf(now).addSecs(60).toMSecsSinceEpoch() / 1000.0 - now.toMSecsSinceEpoch() / 1000.0;
    if (toBoundary <= kPreciseLimit)
        return toBoundary + kPastBoundary;
    return toBoundary * kCoarseShare;
}

void MinuteTimeline::start(QObject* context, std::function<void(const QDateTime&)> onMinute)
{
    context_ = context;
    onMinute_ = std::move(onMinute);
    shownMinute_ = minuteOf(Scheduler::current().now());
    arm();
}

void MinuteTimeline::stop()
{
    task_.cancel();
    onMinute_ = nullptr;
}

void MinuteTimeline::arm()
{
    task_ = DelayedTask::after(delayBeforeCheck(Scheduler::current().now()), context_, [this] { check(); });
}

void MinuteTimeline::check()
{
    const QDateTime now = Scheduler::current().now();
    const QDateTime minute = minuteOf(now);
    const bool changed = minute != shownMinute_;
    shownMinute_ = minute;
    arm();
    if (changed && onMinute_)
        onMinute_(now);
}

} // namespace quorvel
