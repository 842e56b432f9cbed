#include "notch/LiveActivityCenter.h"

namespace quorvel {

namespace {

// Activity equality ignores the id, tint and duration; a change of any of them is still a new value
// for the observers (a replacement with a new id restarts the clock, a new tint redraws).
bool identical(const std::optional<LiveActivity>& a, const std::optional<LiveActivity>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id && *a == *b && a->tint == b->tint && a->duration == b->duration;
}

} // namespace

LiveActivityCenter::LiveActivityCenter(QObject* parent) : QObject(parent) {}

std::optional<LiveActivity> LiveActivityCenter::showing() const
{
    return current_ ? current_ : resident_;
}

void LiveActivityCenter::present(const LiveActivity& activity)
{
    if (activity.isResident()) {
        setResident(activity);
        return;
    }
    if (current_ && activity.priority < current_->priority && activity.kind != current_->kind)
        return;
    expiry_.cancel();
    setCurrent(activity);
    const QUuid id = activity.id;
    expiry_ = DelayedTask::after(activity.duration, this, [this, id] { expire(id); });
}

void LiveActivityCenter::dismiss(const std::optional<QString>& kind)
{
    if (!current_ || (kind && current_->kind != *kind))
        return;
    expiry_.cancel();
    setCurrent(std::nullopt);
}

void LiveActivityCenter::clearResident(const QString& kind)
{
    if (resident_ && resident_->kind == kind)
        setResident(std::nullopt);
}

void LiveActivityCenter::setResident(const std::optional<LiveActivity>& activity)
{
    if (identical(resident_, activity))
        return;
    resident_ = activity;
    Q_EMIT residentChanged(resident_);
}

void LiveActivityCenter::setCurrent(const std::optional<LiveActivity>& activity)
{
    if (identical(current_, activity))
        return;
    current_ = activity;
    Q_EMIT currentChanged(current_);
}

// Only the activity the task was armed for may be cleared: a successor has its own id and clock.
void LiveActivityCenter::expire(const QUuid& id)
{
    if (current_ && current_->id == id)
        setCurrent(std::nullopt);
}

} // namespace quorvel
