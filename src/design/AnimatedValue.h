#pragma once

#include "design/Animation.h"
#include "design/AnimationCurve.h"

#include <functional>
#include <optional>

namespace quorvel {

// One animated number, read while painting. Retargeting starts from the current value and (for
// springs) the current velocity, so an interrupted animation never jumps. The shared AnimationTicker
// advances it while it moves and calls `onFrame` after each step (typically a widget's update()).
class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0);
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;
    ~AnimatedValue();

    void setOnFrame(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }

    void animateTo(double target, const Animation& animation);
    void jumpTo(double value);

    double value() const { return value_; }
    double target() const { return target_; }
    double velocity() const { return velocity_; }
    bool isAnimating() const { return curve_.has_value(); }

    // Moves to the state at `now` (the ticker's clock); returns whether it is still moving.
    bool step(double now);

private:
    double value_;
    double target_;
    double velocity_ = 0;
    double startedAt_ = 0;
    std::optional<AnimationCurve> curve_;
    std::function<void()> onFrame_;
};

} // namespace quorvel
