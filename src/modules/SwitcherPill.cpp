/*
 * Draws a capsule button whose look depends on an active flag and an animated hover value. Enter
 * and leave events go through setHovering, which starts the animation; its frames request
 * repaints, and paintLabel blends between the resting and the hovered look. While the pill is
 * active, hovering still animates but changes nothing in the label.
 */
#include "modules/SwitcherPill.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/SymbolPainter.h"
#include "modules/RestingInk.h"

#include <QPainter>

namespace quorvel {

SwitcherPill::SwitcherPill(const QString& symbol, const QString& helpText, bool isActive, const QColor& accent,
                           QWidget* parent)
    : PressableButton(parent)
    , symbol_(symbol)
    , isActive_(isActive)
    , accent_(accent)
    , hover_(0)
{
    hover_.setOnFrame([this] { update(); });
    setToolTip(helpText);
    setFixedSize(qCeil(width), qCeil(height));
}

QColor SwitcherPill::symbolColor(bool isActive, bool hovering, const QColor& accent)
{
    if (isActive)
        return accent;
    return white(hovering ? 0.85 : 0.45);
}

double SwitcherPill::capsuleOpacity(bool isActive, bool hovering)
{
    if (isActive)
        return 0.14;
    return hovering ? 0.07 : 0;
}

void SwitcherPill::setActive(bool active)
{
    if (active == isActive_)
        return;
    isActive_ = active;
    update();
}

// Takes only the capsule's own outline, so the corners of the widget's rectangle outside it do not
// count as the button.
bool SwitcherPill::hitButton(const QPoint& pos) const
{
    return continuousCorners::capsule(QRectF(rect())).contains(pos);
}

void SwitcherPill::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void SwitcherPill::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void SwitcherPill::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void SwitcherPill::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    // Halfway through the hover, t = 0.5 gives an inactive pill a fill of 0.07 * 0.5 = 0.035.
    const double fill = isActive_ ? capsuleOpacity(true, false) : capsuleOpacity(false, true) * t;
    if (fill > 0)
        fillResting(painter, continuousCorners::capsule(bounds), white(fill));
    // These ends repeat the ones in symbolColor, so a change to one needs the same change in the
    // other.
    const QColor colour = isActive_ ? accent_ : white(0.45 + (0.85 - 0.45) * t);
    const QRectF box(bounds.center().x() - symbolSize / 2, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize);
    drawSymbol(painter, box, symbol_, colour);
}

} // namespace quorvel
