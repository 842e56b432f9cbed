/*
 * Computes the value and velocity of an animation directly from the time since its start, so a
 * result does not depend on how many frames came before. sample takes off the delay and hands the
 * rest to the eased or the spring formula. Both end by reporting the exact target with zero
 * velocity.
 */
#include "design/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

// A spring counts as settled once it is this close to rest, relative to the distance it travels.
constexpr double kRestFraction = 1e-3;
// Hard limit so that a nearly undamped spring cannot keep the frame clock running for long.
constexpr double kMaxSpringResponses = 12;

// A timing curve: the cubic Bézier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2),
// solved for y at a given x by Newton's method.
double cubicBezier(double x1, double y1, double x2, double y2, double x)
{
    // The end points are 0 and 1, so the first Bézier term vanishes and the last has weight one.
    auto coordinate = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    auto slope = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double dx = coordinate(x1, x2, t) - x;
        const double d = slope(x1, x2, t);
        // Stops when x is matched closely enough, or when a zero slope would make the Newton step
        // divide by zero.
        if (std::abs(dx) < 1e-7 || d == 0)
            break;
        t = std::clamp(t - dx / d, 0.0, 1.0);
    }
    return coordinate(y1, y2, t);
}

double easedProgress(Animation::Curve curve, double x)
{
    switch (curve) {
    case Animation::Curve::easeInOut:
        return cubicBezier(0.42, 0, 0.58, 1, x);
    case Animation::Curve::easeOut:
        return cubicBezier(0, 0, 0.58, 1, x);
    case Animation::Curve::linear:
    case Animation::Curve::spring:
        break;
    }
    return x;
}

} // namespace

AnimationCurve::AnimationCurve(const Animation& animation, double from, double to, double velocity)
    : animation_(animation)
    , from_(from)
    , to_(to)
    , velocity_(velocity)
{
}

AnimationCurve::Sample AnimationCurve::sample(double elapsed) const
{
    const double t = elapsed - animation_.delay;
    // A waiting spring still reports its starting velocity, so a retarget during the delay can
    // carry it on.
    if (t <= 0)
        return {from_, animation_.curve == Animation::Curve::spring ? velocity_ : 0.0, from_ == to_ && velocity_ == 0};
    return animation_.curve == Animation::Curve::spring ? springSample(t) : easedSample(t);
}

AnimationCurve::Sample AnimationCurve::easedSample(double t) const
{
    const double duration = animation_.duration;
    // Checked before the division below; a zero duration ends at the first sample after the delay.
    if (duration <= 0 || t >= duration)
        return {to_, 0, true};
    const double x = t / duration;
    return {from_ + (to_ - from_) * easedProgress(animation_.curve, x), 0, false};
}

AnimationCurve::Sample AnimationCurve::springSample(double t) const
{
    // The floor keeps omega finite for a zero response.
    const double response = std::max(animation_.duration, 1e-3);
    const double zeta = std::max(animation_.dampingFraction, 0.0);
    const double omega = 2 * std::numbers::pi / response;
    const double d0 = from_ - to_; // displacement from the target
    const double v0 = velocity_;

    double d = 0;
    double v = 0;
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double decay = std::exp(-zeta * omega * t);
        const double a = d0;
        // Chosen to match the start: at t = 0 the formulas below give d = d0 and v = v0.
        const double b = (v0 + zeta * omega * d0) / omegaD;
        const double c = std::cos(omegaD * t);
        const double s = std::sin(omegaD * t);
        d = decay * (a * c + b * s);
        v = decay * ((b * omegaD - zeta * omega * a) * c - (a * omegaD + zeta * omega * b) * s);
    } else if (zeta == 1) {
        // Critical damping needs its own form, because omegaD would be 0 and b above would divide
        // by it.
        const double decay = std::exp(-omega * t);
        const double a = d0;
        const double b = v0 + omega * d0;
        d = (a + b * t) * decay;
        v = (b - omega * (a + b * t)) * decay;
    } else {
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root;
        const double r2 = -zeta * omega - root;
        // c1 and c2 solve c1 + c2 = d0 and c1 * r1 + c2 * r2 = v0.
        const double c2 = (v0 - r1 * d0) / (r2 - r1);
        const double c1 = d0 - c2;
        d = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
        v = c1 * r1 * std::exp(r1 * t) + c2 * r2 * std::exp(r2 * t);
    }

    // Rest is judged relative to the distance or starting speed, and the tiny floor keeps the
    // scale above zero. Going from 0 to 100 at response 0.3 without starting speed, the spring
    // rests within 0.1 of the target and below about 3.3 units per second. Speed must count too,
    // as a bouncing spring crosses its target while still moving fast.
    const double scale = std::max({std::abs(d0), std::abs(v0) * response, 1e-9});
    const bool atRest = std::abs(d) <= kRestFraction * scale && std::abs(v) * response <= kRestFraction * scale * 10;
    if (atRest || t >= kMaxSpringResponses * response)
        return {to_, 0, true};
    return {to_ + d, v, false};
}

} // namespace quorvel
