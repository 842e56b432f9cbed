/*
 * Feeds the button's press and hover events into two effects, whose frames request repaints, and
 * merges both into one opacity and one transform before the subclass paints its label. Reduce
 * Motion is read again at each change, so a new setting applies from the next press or hover.
 */
#include "design/PressableButton.h"

#include "design/AccessibilityPreferences.h"

#include <QPainter>

namespace quorvel {

PressableButton::PressableButton(QWidget* parent, double pressedScale)
    : QAbstractButton(parent)
    , press_(pressedScale)
{
    setCursor(Qt::PointingHandCursor);
    press_.setOnFrame([this] { update(); });
    connect(this, &QAbstractButton::pressed, this, [this] { press_.setPressed(true, reduceMotion()); });
    connect(this, &QAbstractButton::released, this, [this] { press_.setPressed(false, reduceMotion()); });
}

void PressableButton::setHoverLift(double scale, double restOpacity)
{
    lift_.emplace(scale, restOpacity);
    // `emplace` replaces any earlier lift, so the new one needs its callback set again.
    lift_->setOnFrame([this] { update(); });
    update();
}

bool PressableButton::reduceMotion() const
{
    return AccessibilityPreferences::shared().reduceMotion();
}

void PressableButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    double opacity = press_.opacity();
    QTransform transform = press_.transform(bounds);
    if (lift_) {
        opacity *= lift_->opacity();
        // The lift applies first, then the press, so a button pressed while hovered shows both
        // scales multiplied.
        transform = lift_->transform(bounds) * transform;
    }
    painter.setOpacity(opacity);
    painter.setTransform(transform);
    paintLabel(painter, bounds);
}

void PressableButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (lift_)
        lift_->setHovering(true, reduceMotion());
}

void PressableButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (lift_)
        lift_->setHovering(false, reduceMotion());
}

} // namespace quorvel
