/*
 * Brings a part in by fading it and growing it about its top centre, and takes it out again by a
 * given transition. Two animated values carry opacity and scale, while one flag records that the
 * part belongs on screen and another that its entrance has been played. Drawing reads the current
 * values through the transforms.
 */
#include "design/NotchEntrance.h"

#include "design/Motion.h"
#include "design/Scaled.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr double kEntranceScale = 0.92;
constexpr double kEntranceResponse = 0.3;
constexpr double kExitResponse = 0.32;

QTransform scaledAbout(const QPointF& anchor, double scale)
{
    // Qt applies the last call to a point first: the anchor goes to the origin, the scaling
    // happens there, then it moves back.
    return QTransform::fromTranslate(anchor.x(), anchor.y()).scale(scale, scale).translate(-anchor.x(), -anchor.y());
}
} // namespace

ContentTransition notchEntrance(int index, bool reduceMotion)
{
    if (reduceMotion)
        return {{0, 1, std::nullopt}, {0, 1, std::nullopt}};
    const Animation in = Animation::spring(scaled(kEntranceResponse), 1.0).withDelay(Motion::entranceDelay(index, false));
    return {{0, kEntranceScale, in}, {0, 1, Animation::spring(scaled(kExitResponse), 1.0)}};
}

NotchEntrance::NotchEntrance(bool reduceMotion)
    : opacity_(0)
    , scale_(reduceMotion ? 1 : kEntranceScale)
{
}

void NotchEntrance::setOnFrame(std::function<void()> onFrame)
{
    // Copied here and moved only into the second value, since both need the callback.
    opacity_.setOnFrame(onFrame);
    scale_.setOnFrame(std::move(onFrame));
}

void NotchEntrance::reset(bool reduceMotion)
{
    shown_ = false;
    present_ = false;
    opacity_.jumpTo(0);
    scale_.jumpTo(reduceMotion ? 1 : kEntranceScale);
}

void NotchEntrance::appear(int index, bool reduceMotion)
{
    // Repeated calls don't restart the entrance. Removal leaves this flag set, so only `reset`
    // lets it play again.
    if (shown_)
        return;
    shown_ = true;
    present_ = true;
    const Animation animation = reduceMotion
        ? Motion::reduced()
        : Animation::spring(scaled(kEntranceResponse), 1.0).withDelay(Motion::entranceDelay(index, false));
    opacity_.animateTo(1, animation);
    scale_.animateTo(1, animation);
}

void NotchEntrance::insert(const ContentTransition& transition, const Animation& surrounding)
{
    // A part still playing its removal turns round from its current look instead of jumping to the
    // insertion look.
    if (!isVisible()) {
        opacity_.jumpTo(transition.insertion.opacity);
        scale_.jumpTo(transition.insertion.scale);
    }
    present_ = true;
    shown_ = true;
    const Animation animation = transition.insertion.animation.value_or(surrounding);
    opacity_.animateTo(1, animation);
    scale_.animateTo(1, animation);
}

void NotchEntrance::remove(const ContentTransition& transition, const Animation& surrounding)
{
    // From here the part counts as visible only while a value is still animating.
    present_ = false;
    const Animation animation = transition.removal.animation.value_or(surrounding);
    opacity_.animateTo(transition.removal.opacity, animation);
    scale_.animateTo(transition.removal.scale, animation);
}

void NotchEntrance::insertAtOnce()
{
    present_ = true;
    shown_ = true;
    opacity_.jumpTo(1);
    scale_.jumpTo(1);
}

void NotchEntrance::removeAtOnce()
{
    present_ = false;
    opacity_.jumpTo(0);
    scale_.jumpTo(1);
}

bool NotchEntrance::isVisible() const
{
    return present_ || isAnimating();
}

bool NotchEntrance::isAnimating() const
{
    return opacity_.isAnimating() || scale_.isAnimating();
}

QTransform NotchEntrance::transform(const QRectF& bounds) const
{
    return scaledAbout(QPointF(bounds.center().x(), bounds.top()), scale());
}

void NotchEntrance::apply(QPainter& painter, const QRectF& bounds) const
{
    painter.setOpacity(painter.opacity() * opacity());
    painter.setTransform(transform(bounds), true);
}

QTransform NotchEntrance::pictureTransform(const QRectF& bounds, double devicePixelRatio) const
{
    // About the top centre: the sides move by half the width's change, the bottom by the height's.
    const double shrink = std::abs(1 - scale());
    // At ratio 2, a 200 by 40 part at scale 0.998 shifts 0.4 device pixels and is left
    // untransformed; at 0.99 it shifts 2 and is scaled.
    const double edgeShift = shrink * std::max(bounds.width() / 2, bounds.height()) * devicePixelRatio;
    return edgeShift < 0.5 ? QTransform() : transform(bounds);
}

} // namespace quorvel
