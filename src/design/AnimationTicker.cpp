/*
 * Keeps the moving values in one list behind a shared repeating timer, which starts with the first
 * value added and stops when the last is removed. A tick steps the values against a single time
 * reading, then runs the callbacks queued meanwhile.
 */
#include "design/AnimationTicker.h"

#include "design/AnimatedValue.h"
#include "foundation/Scheduler.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace quorvel {

AnimationTicker& AnimationTicker::shared()
{
    static AnimationTicker ticker;
    return ticker;
}

double AnimationTicker::now() const
{
    return Scheduler::current().uptime();
}

double AnimationTicker::frameInterval() const
{
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    const double rate = screen ? screen->refreshRate() : 60.0;
    // The clamp also keeps a reported rate of 0 from dividing by zero: it becomes 30 Hz, about 33
    // ms.
    return 1.0 / std::clamp(rate, 30.0, 240.0);
}

void AnimationTicker::add(AnimatedValue* value)
{
    if (std::find(running_.begin(), running_.end(), value) == running_.end())
        running_.push_back(value);
    if (!frame_.isRunning())
        frame_ = RepeatingTimer::every(frameInterval(), this, [this] { tick(); });
}

void AnimationTicker::remove(AnimatedValue* value)
{
    running_.erase(std::remove(running_.begin(), running_.end(), value), running_.end());
    if (running_.empty())
        frame_.stop();
}

void AnimationTicker::tick()
{
    const double time = now();
    // Steps may add or remove values (a frame callback retargets another value), so walk a copy.
    const std::vector<AnimatedValue*> moving = running_;
    stepping_ = true;
    for (AnimatedValue* value : moving) {
        // An earlier step may have removed and destroyed this value, so its pointer is only
        // compared until it is found still registered.
        if (std::find(running_.begin(), running_.end(), value) == running_.end())
            continue;
        if (!value->step(time))
            remove(value);
    }
    // Cleared before the queue runs, so an afterFrame call made by a callback runs at once.
    stepping_ = false;
    const auto pending = std::exchange(afterFrame_, {});
    for (const auto& [context, callback] : pending) {
        if (context)
            callback();
    }
}

void AnimationTicker::afterFrame(QObject* context, std::function<void()> callback)
{
    if (!stepping_) {
        callback();
        return;
    }
    afterFrame_.emplace_back(context, std::move(callback));
}

} // namespace quorvel
