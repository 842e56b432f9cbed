#include "services/TimerModel.h"

#include "design/SymbolName.h"
#include "foundation/Scheduler.h"
#include "foundation/UserDefaults.h"
#include "notch/ActivityCatalog.h"
#include "notch/LiveActivityCenter.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"
#include "platform/SystemSound.h"

#include <cmath>

namespace quorvel {

namespace {

// The end is noticed at most this long after the deadline.
constexpr double tickInterval = 0.25;

const QString runningKind = ActivityCatalog::kind(ActivityCatalog::Entry::countdownRunning);
const QString finishedKind = ActivityCatalog::kind(ActivityCatalog::Entry::countdownFinished);

// The end is re-labelled when the wall clock has moved this far from the countdown's own measure.
constexpr double relabelThreshold = 1;

QDateTime now()
{
    return Scheduler::current().now();
}

double uptime()
{
    return Scheduler::current().uptime();
}

} // namespace

TimerModel::TimerModel(LiveActivityCenter* center, QObject* parent)
    : QObject(parent), state_(CountdownState::idle), lastDuration_(storedLastDuration()), center_(center)
{
}

bool TimerModel::isUsableDuration(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 && seconds <= longestDuration;
}

double TimerModel::storedLastDuration()
{
    const std::optional<double> stored = UserDefaults::standard().storedDouble(lastDurationKey);
    return stored && isUsableDuration(*stored) ? *stored : defaultDuration;
}

void TimerModel::start(double seconds)
{
    if (!isUsableDuration(seconds))
        return;
    setLastDuration(seconds);
    setFinishedAt(std::nullopt);
    setState(CountdownState::running(seconds, seconds, now(), uptime()));
    startTicking();
    publishActivity();
    platform::get<platform::Haptics>().perform(platform::HapticPattern::alignment, platform::HapticTiming::drawCompleted);
}

void TimerModel::pause()
{
    setState(state_.paused(uptime()));
    publishActivity();
}

void TimerModel::resume()
{
    if (state_.pausedRemaining)
        setState(CountdownState::running(*state_.pausedRemaining, state_.total, now(), uptime()));
    startTicking();
    publishActivity();
}

void TimerModel::extend(double seconds)
{
    if (state_.isIdle() || !std::isfinite(seconds))
        return;
    CountdownState longer = state_;
    longer.total += seconds;
    if (longer.deadline) {
        longer.deadline = addingSeconds(*longer.deadline, seconds);
        *longer.endsAt += seconds;
    }
    if (longer.pausedRemaining)
        *longer.pausedRemaining += seconds;
    setState(longer);
    publishActivity();
}

void TimerModel::cancel()
{
    setState(CountdownState::idle);
    setFinishedAt(std::nullopt);
    ticker_.stop();
    if (center_) {
        center_->clearResident(runningKind);
        center_->dismiss(finishedKind);
    }
}

void TimerModel::acknowledge()
{
    setFinishedAt(std::nullopt);
    if (center_)
        center_->dismiss(finishedKind);
}

void TimerModel::startTicking()
{
    if (ticker_)
        return;
    ticker_ = RepeatingTimer::every(tickInterval, this, [this] { tick(); });
}

// A pause is not stopped at once: the ticker notices at its next tick that nothing runs.
void TimerModel::tick()
{
    if (!state_.isRunning()) {
        ticker_.stop();
        return;
    }
    const double left = state_.remaining(uptime());
    if (left <= 0) {
        fire();
        return;
    }
    relabel(left);
}

// After the wall clock was set, the end it shows moves with it; how long is left does not.
void TimerModel::relabel(double left)
{
    const QDateTime moment = now();
    if (std::abs(secondsBetween(moment, *state_.deadline) - left) < relabelThreshold)
        return;
    CountdownState relabelled = state_;
    relabelled.deadline = addingSeconds(moment, left);
    setState(relabelled);
    publishActivity();
}

void TimerModel::fire()
{
    ticker_.stop();
    setState(CountdownState::idle);
    setFinishedAt(now());
    if (center_) {
        center_->clearResident(runningKind);
        center_->present(ActivityCatalog::make(ActivityCatalog::Entry::countdownFinished, "bell.fill"_sym,
                                               QStringLiteral("Time's up"), LiveActivity::Trailing::none()));
    }
    platform::get<platform::SystemSound>().beep();
}

// The width is chosen from the time left now and kept until the next publication, so a countdown that
// started above an hour stays wide while it runs on.
void TimerModel::publishActivity()
{
    if (!center_)
        return;
    if (state_.isIdle()) {
        center_->clearResident(runningKind);
        return;
    }
    const QString clockText = CountdownState::clock(state_.remaining(uptime()));
    const LiveActivity activity = state_.deadline
        ? ActivityCatalog::makeCountdown(clockText, "timer"_sym, LiveActivity::Trailing::countdown(*state_.deadline))
        : ActivityCatalog::makeCountdown(clockText, "pause.fill"_sym, LiveActivity::Trailing::text(clockText));
    center_->setResident(activity);
}

void TimerModel::setState(const CountdownState& state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state_);
}

void TimerModel::setFinishedAt(const std::optional<QDateTime>& finishedAt)
{
    if (finishedAt_ == finishedAt)
        return;
    finishedAt_ = finishedAt;
    Q_EMIT finishedAtChanged(finishedAt_);
}

// Every assignment is persisted, also when the length is the same as before.
void TimerModel::setLastDuration(double seconds)
{
    UserDefaults::standard().setDouble(lastDurationKey, seconds);
    if (lastDuration_ == seconds)
        return;
    lastDuration_ = seconds;
    Q_EMIT lastDurationChanged(lastDuration_);
}

} // namespace quorvel
