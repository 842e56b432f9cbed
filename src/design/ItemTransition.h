#pragma once

#include "design/AnimatedValue.h"
#include "design/ContentTransition.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace quorvel {

// How one item of a list or a grid comes, goes and moves when the items change: it fades (and scales
// about its centre) in and out as a ContentTransition says, and glides from its old place to its new
// one, each on the animation of the change. A leaving item reports when it is gone, so its owner can
// delete it only then.
class ItemTransition {
public:
    ItemTransition();

    // Called on every frame of a move (with the new position) or of the look.
    void setOnMoved(std::function<void(QPointF)> onMoved);
    void setOnFrame(std::function<void()> onFrame);
    // Called once, when a removal has played out.
    void setOnGone(std::function<void()> onGone);

    // Puts the item at `position` at once (its first place, or a change that should not animate).
    void placeAt(const QPointF& position);
    // Glides to `position`; the same target changes nothing.
    void moveTo(const QPointF& position, const Animation& animation);

    // The item comes in from the transition's insertion look.
    void insert(const ContentTransition& transition, const Animation& surrounding);
    // The item leaves towards the transition's removal look, then is gone.
    void remove(const ContentTransition& transition, const Animation& surrounding);

    bool isLeaving() const { return leaving_; }
    bool isAnimating() const;
    QPointF position() const { return {x_.value(), y_.value()}; }
    QPointF targetPosition() const { return {x_.target(), y_.target()}; }
    double opacity() const { return opacity_.value(); }
    double scale() const { return scale_.value(); }

    // Applies the opacity and the scale about the centre of `bounds` to a painter about to draw the item
    // (the caller saves and restores the painter around it).
    void apply(QPainter& painter, const QRectF& bounds) const;

private:
    void moved();
    void lookStepped();

    AnimatedValue x_;
    AnimatedValue y_;
    AnimatedValue opacity_;
    AnimatedValue scale_;
    bool leaving_ = false;
    bool gone_ = false;
    bool starting_ = false;
    std::function<void(QPointF)> onMoved_;
    std::function<void()> onFrame_;
    std::function<void()> onGone_;
};

} // namespace quorvel
