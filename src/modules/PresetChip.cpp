/*
 * Draws a capsule button whose one hover value, running from 0 at rest to 1 under the pointer,
 * drives fill, border and text together. Enter and leave events retarget that value, each
 * animation frame requests a repaint, and painting reads the current value. A click runs the
 * action handed to the constructor.
 */
#include "modules/PresetChip.h"

#include "design/AccessibilityPreferences.h"
#include "design/ContinuousCorners.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/NotchFont.h"
#include "modules/RestingInk.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kHorizontalPadding = 9;
constexpr double kVerticalPadding = 5;

// Measuring and painting share this font, so the size hint fits the text drawn.
const QFont& chipFont()
{
    static const QFont font = notchFont(10, QFont::DemiBold);
    return font;
}

QColor mix(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}
} // namespace

PresetChip::PresetChip(const QString& label, const QColor& accent, std::function<void()> action, QWidget* parent)
    : PressableButton(parent)
    , label_(label)
    , accent_(accent)
    , hover_(0)
{
    hover_.setOnFrame([this] { update(); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty action is allowed: calling an empty std::function would throw, so the click then
    // does nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QSize PresetChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    return {qCeil(metrics.horizontalAdvance(label_) + 2 * kHorizontalPadding), qCeil(metrics.height() + 2 * kVerticalPadding)};
}

void PresetChip::setHovering(bool hovering)
{
    // A repeated enter or leave stops here and does not start the animation again.
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void PresetChip::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void PresetChip::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void PresetChip::paintLabel(QPainter& painter, const QRectF& bounds)
{
    // Keeps the blended colours and opacities in range. Halfway, at 0.5, the border's alpha is
    // 0.275 and the text gets white(0.9).
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    const QPainterPath capsule = continuousCorners::capsule(bounds);
    fillResting(painter, capsule, mix(white(0.09), withAlpha(accent_, 0.30), t));
    if (t > 0)
        strokeResting(painter, continuousCorners::capsule(bounds.adjusted(0.5, 0.5, -0.5, -0.5)),
                      QPen(withAlpha(accent_, 0.55 * t), 1));
    painter.setFont(chipFont());
    painter.setPen(white(0.8 + 0.2 * t));
    painter.drawText(bounds, Qt::AlignCenter, label_);
}

} // namespace quorvel
