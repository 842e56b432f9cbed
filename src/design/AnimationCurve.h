#pragma once

#include "design/Animation.h"

namespace quorvel {

// The motion of one animated number from `from` towards `to`, starting with `velocity` (units per
// second), as described by an `Animation`. Springs are the damped harmonic oscillator of unit mass with
// stiffness (2π / response)² and damping 4π · dampingFraction / response; the eased curves ignore the
// starting velocity.
class AnimationCurve {
public:
    AnimationCurve(const Animation& animation, double from, double to, double velocity);

    struct Sample {
        double value;
        double velocity;
        bool finished; // at rest on the target (the value is then exactly `to`)
    };

    // The state `elapsed` seconds after the start (the animation's delay included).
    Sample sample(double elapsed) const;

private:
    Sample springSample(double t) const;
    Sample easedSample(double t) const;

    Animation animation_;
    double from_;
    double to_;
    double velocity_;
};

} // namespace quorvel
