#pragma once

#include "design/AnimatedValue.h"

#include <functional>

namespace quorvel {

// A value animated from `from` to `to` over and over while it runs: starting over from `from` each
// time, or swinging back and forth (`reverses`). It moves only while started, so a loop that is off
// screen costs nothing. Under instant animations it rests at `to`.
class LoopingValue {
public:
    LoopingValue(double from, double to, Animation animation, bool reverses);

    void setOnFrame(std::function<void()> onFrame) { onFrame_ = std::move(onFrame); }

    void start();
    // Stops and returns to `from`.
    void stop();
    bool isRunning() const { return running_; }
    double value() const { return value_.value(); }

private:
    void leg();

    double from_;
    double to_;
    Animation animation_;
    bool reverses_;
    bool running_ = false;
    AnimatedValue value_;
    std::function<void()> onFrame_;
};

} // namespace quorvel
