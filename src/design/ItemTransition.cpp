/*
 * Animates an item's position and look as two independent pairs of values. Steps of x and y go to
 * moved(), steps of opacity and scale to lookStepped(), which also decides when a removal is over.
 */
#include "design/ItemTransition.h"

#include <QPainter>

namespace quorvel {

ItemTransition::ItemTransition()
    : opacity_(1)
    , scale_(1)
{
    // These callbacks hold this, so the object must stay at one address while they can run.
    x_.setOnFrame([this] { moved(); });
    y_.setOnFrame([this] { moved(); });
    opacity_.setOnFrame([this] { lookStepped(); });
    scale_.setOnFrame([this] { lookStepped(); });
}

void ItemTransition::setOnMoved(std::function<void(QPointF)> onMoved)
{
    onMoved_ = std::move(onMoved);
}

void ItemTransition::setOnFrame(std::function<void()> onFrame)
{
    onFrame_ = std::move(onFrame);
}

void ItemTransition::setOnGone(std::function<void()> onGone)
{
    onGone_ = std::move(onGone);
}

void ItemTransition::placeAt(const QPointF& position)
{
    x_.jumpTo(position.x());
    y_.jumpTo(position.y());
    // Reports after both coordinates are set, so the last report carries the complete new
    // position.
    moved();
}

void ItemTransition::moveTo(const QPointF& position, const Animation& animation)
{
    x_.animateTo(position.x(), animation);
    y_.animateTo(position.y(), animation);
}

void ItemTransition::insert(const ContentTransition& transition, const Animation& surrounding)
{
    // Cleared before the jumps, so that a step they cause is not taken for the end of an earlier
    // removal.
    leaving_ = false;
    gone_ = false;
    opacity_.jumpTo(transition.insertion.opacity);
    scale_.jumpTo(transition.insertion.scale);
    const Animation animation = transition.insertion.animation.value_or(surrounding);
    opacity_.animateTo(1, animation);
    scale_.animateTo(1, animation);
}

void ItemTransition::remove(const ContentTransition& transition, const Animation& surrounding)
{
    if (leaving_)
        return;
    leaving_ = true;
    const Animation animation = transition.removal.animation.value_or(surrounding);
    // Both values are on their way before the end can be noticed (instant animations end at once).
    starting_ = true;
    opacity_.animateTo(transition.removal.opacity, animation);
    scale_.animateTo(transition.removal.scale, animation);
    starting_ = false;
    // Checks for the end that starting_ held back; if the values are still moving, this is just
    // one more frame.
    lookStepped();
}

bool ItemTransition::isAnimating() const
{
    return x_.isAnimating() || y_.isAnimating() || opacity_.isAnimating() || scale_.isAnimating();
}

void ItemTransition::moved()
{
    if (onMoved_)
        onMoved_(position());
}

void ItemTransition::lookStepped()
{
    if (onFrame_)
        onFrame_();
    if (!leaving_ || gone_ || starting_ || opacity_.isAnimating() || scale_.isAnimating())
        return;
    // Set before the callback, so a further step cannot report the item gone twice.
    gone_ = true;
    if (onGone_)
        onGone_();
}

void ItemTransition::apply(QPainter& painter, const QRectF& bounds) const
{
    // Multiplies the painter's own opacity instead of replacing it: 0.5 with an item at 0.4 draws
    // at 0.2.
    painter.setOpacity(painter.opacity() * opacity());
    const QPointF c = bounds.center();
    painter.translate(c);
    painter.scale(scale(), scale());
    painter.translate(-c);
}

} // namespace quorvel
