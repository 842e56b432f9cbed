#pragma once

#include "foundation/DelayedTask.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace quorvel {

// Wakes a view on every minute boundary of the wall clock, so a clock or a calendar moves on without
// polling. One task is armed at a time and re-armed on each wake. Long delays run on coarse timers that
// may fire early or late, so a long wait is cut short and finished with a short, precise one; a wake
// that finds the minute unchanged only re-arms, so the view never redraws with the old minute.
class MinuteTimeline {
public:
    MinuteTimeline() = default;

    // Calls `onMinute` with the time of each new minute while `context` lives, until `stop`.
    void start(QObject* context, std::function<void(const QDateTime&)> onMinute);
    void stop();
    bool isRunning() const { return task_.isPending(); }

    // The start of the minute `time` falls in.
    static QDateTime minuteOf(const QDateTime& time);
    // How long to wait from `now` before checking again: the whole way when the boundary is near
    // (a precise timer), else most of the way.
    static double delayBeforeCheck(const QDateTime& now);

private:
    void arm();
    void check();

    QObject* context_ = nullptr;
    std::function<void(const QDateTime&)> onMinute_;
    QDateTime shownMinute_;
    DelayedTask task_;
};

} // namespace quorvel
