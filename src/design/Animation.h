#pragma once

namespace quorvel {

// One animation as a value: which curve, how long, and when it starts. Springs are described by their
// response and damping fraction and always blend from the current value (no blend duration). The
// animation evaluator turns these values into frames.
struct Animation {
    enum class Curve { spring, easeInOut, easeOut, linear };

    Curve curve = Curve::easeInOut;
    double duration = 0;        // seconds; for a spring, its response
    double dampingFraction = 1; // springs only; 1 for the other curves
    double delay = 0;           // seconds before the animation starts

    static Animation spring(double response, double dampingFraction);
    static Animation easeInOut(double duration);
    static Animation easeOut(double duration);
    static Animation linear(double duration);

    Animation withDelay(double seconds) const;

    bool operator==(const Animation&) const = default;
};

} // namespace quorvel
