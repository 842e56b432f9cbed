/*
 * Paints a tab as a symbol, with its title beside it while active, and animates between the
 * states. Two values drive the painting, hover_ for the brightness of an inactive tab and title_
 * for the title's fade; a frame of either asks for a repaint. The width follows isActive_ at once,
 * so the layout does not wait for the fade.
 */
#include "modules/UtilityTab.h"

#include "design/AccessibilityPreferences.h"
#include "design/HoverLift.h"
#include "design/NotchColors.h"
#include "design/Scaled.h"
#include "design/SymbolPainter.h"
#include "design/NotchFont.h"
#include "modules/ModuleText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel {

namespace {
constexpr double kHeight = 16;
constexpr double kTitleResponse = 0.3;
} // namespace

// title_ starts at its end value, so a tab built active shows its title without a fade.
UtilityTab::UtilityTab(UtilityColumn::Tool tool, bool isActive, const QColor& accent, QWidget* parent)
    : PressableButton(parent)
    , tool_(tool)
    , isActive_(isActive)
    , accent_(accent)
    , hover_(0)
    , title_(isActive ? 1 : 0)
{
    hover_.setOnFrame([this] { update(); });
    title_.setOnFrame([this] { update(); });
    setToolTip(UtilityColumn::title(tool));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor UtilityTab::labelColor(bool isActive, bool hovering, const QColor& accent)
{
    if (isActive)
        return accent;
    return white(hovering ? 0.70 : 0.38);
}

void UtilityTab::setActive(bool active)
{
    if (active == isActive_)
        return;
    isActive_ = active;
    title_.animateTo(active ? 1 : 0, Animation::spring(scaled(kTitleResponse), 1.0));
    // The size policy is fixed, so the layout gives a new width only once it is told that the hint
    // changed.
    updateGeometry();
    update();
}

QSize UtilityTab::sizeHint() const
{
    double width = symbolSize;
    // Measures the upper-case text because that is what gets painted; a title 40 wide gives 11 + 4
    // + 40 = 55.
    if (isActive_)
        width += spacing + QFontMetricsF(sectionTitleFont()).horizontalAdvance(UtilityColumn::title(tool_).toUpper());
    return {qCeil(width), qCeil(kHeight)};
}

void UtilityTab::setHovering(bool hovering)
{
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.animateTo(hovering ? 1 : 0, HoverLift::animation(AccessibilityPreferences::shared().reduceMotion()));
}

void UtilityTab::enterEvent(QEnterEvent* event)
{
    PressableButton::enterEvent(event);
    setHovering(true);
}

void UtilityTab::leaveEvent(QEvent* event)
{
    PressableButton::leaveEvent(event);
    setHovering(false);
}

void UtilityTab::paintLabel(QPainter& painter, const QRectF& bounds)
{
    const double t = std::clamp(hover_.value(), 0.0, 1.0);
    // Blends between the two inactive opacities of labelColor(); halfway gives 0.54.
    const QColor colour = isActive_ ? accent_ : white(0.38 + (0.70 - 0.38) * t);
    drawSymbol(painter, QRectF(bounds.left(), bounds.center().y() - symbolSize / 2, symbolSize, symbolSize),
               UtilityColumn::symbol(tool_), colour);
    const double shown = std::clamp(title_.value(), 0.0, 1.0);
    if (shown <= 0)
        return;
    // The title fades in while sliding from the leading edge.
    const double base = painter.opacity();
    // Multiplied with the opacity already set on the painter, which is put back at the end.
    painter.setOpacity(base * shown);
    painter.setFont(sectionTitleFont());
    painter.setPen(colour);
    // Starts up to 6 further left: half shown, x is 15 - 3 = 12 from the edge.
    const double x = bounds.left() + symbolSize + spacing - (1 - shown) * 6;
    painter.drawText(QRectF(x, bounds.top(), bounds.right() - x + 6, bounds.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     UtilityColumn::title(tool_).toUpper());
    painter.setOpacity(base);
}

} // namespace quorvel
