#pragma once

#include "design/AnimatedValue.h"
#include "design/Animation.h"

#include <QRectF>
#include <QTransform>

#include <functional>

namespace quorvel {

// The hover effect of small icon buttons: dimmed to `restOpacity` at rest, full opacity and enlarged
// to `scale` about the centre while the pointer is over them (never enlarged under Reduce Motion).
class HoverLift {
public:
    HoverLift(double scale, double restOpacity);

    void setOnFrame(std::function<void()> onFrame);

    // The pointer entered or left the content.
    void setHovering(bool hovering, bool reduceMotion);
    bool hovering() const { return hovering_; }

    double opacity() const { return opacity_.value(); }
    double scale() const { return scale_.value(); }
    QTransform transform(const QRectF& bounds) const;

    // A speed-scaled spring, or the reduced animation under Reduce Motion.
    static Animation animation(bool reduceMotion);

private:
    double liftScale_;
    double restOpacity_;
    bool hovering_ = false;
    AnimatedValue opacity_;
    AnimatedValue scale_;
};

} // namespace quorvel
