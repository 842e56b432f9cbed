/*
 * Derives the notch shape's sizes and the panel window's frame from one measured notch, a layout
 * and a width. The window frame follows the expanded size and not the current state, so it need
 * not move while the shape inside it changes. placedFrame() adds the horizontal offset to that
 * frame.
 */
#include "notch/NotchMetrics.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// The expanded panel is at least this much wider than the notch (20 on each side).
constexpr double expandedNotchMargin = 40;
// Room around the largest shape inside the fixed window: 60 on each side, 60 below.
constexpr double windowSideRoom = 120;
constexpr double windowBottomRoom = 60;

double peekExtraWidth(const PanelState::Peek& peek)
{
    // A peek that carries no activity gets the compact width.
    const auto size = peek.activitySize();
    if (!size)
        return 92;
    switch (*size) {
    case PanelState::ActivitySize::compact:
        return 92;
    case PanelState::ActivitySize::regular:
        return 128;
    case PanelState::ActivitySize::wide:
        return 168;
    }
    return 92;
}

} // namespace

NotchMetrics NotchMetrics::withPanel(PanelLayout newLayout, double newPanelWidth) const
{
    NotchMetrics copy = *this;
    copy.layout = newLayout;
    copy.panelWidth = newPanelWidth;
    return copy;
}

double NotchMetrics::expandedHeight() const
{
    return layout == PanelLayout::focused ? 232 : 208;
}

double NotchMetrics::expandedWidth() const
{
    // The notch decides only when it is wider than panelWidth less the margin: at 680, from 640
    // upwards.
    return std::max(notchSize.width() + expandedNotchMargin, panelWidth);
}

QSizeF NotchMetrics::size(const PanelState& state) const
{
    switch (state.kind()) {
    case PanelState::Kind::collapsed:
        return notchSize;
    case PanelState::Kind::expanded:
        return QSizeF(expandedWidth(), expandedHeight());
    case PanelState::Kind::peek:
        break;
    }
    if (!hasHardwareNotch)
        return notchSize;
    // Only a peek gets this far, which the dereference relies on. A 200 x 32 notch with a regular
    // peek becomes 328 x 32.
    return QSizeF(notchSize.width() + peekExtraWidth(*state.peekValue()), notchSize.height());
}

QRectF NotchMetrics::windowFrame() const
{
    const double width = expandedWidth() + windowSideRoom;
    const double height = expandedHeight() + windowBottomRoom;
    const QRectF& frame = screen.frame;
    return QRectF(frame.center().x() - width / 2, frame.top(), width, height);
}

QRectF NotchMetrics::placedFrame(double offset) const
{
    // A 240 wide notch on a 1920 wide screen can move 840 either way. The lower limit of 0 keeps
    // the bounds of std::clamp in order when the notch is wider than the screen. The window itself
    // may extend past the screen's edge.
    const double reach = std::max(0.0, (screen.frame.width() - notchSize.width()) / 2);
    const double shift = std::isfinite(offset) ? std::clamp(offset, -reach, reach) : 0.0;
    return windowFrame().translated(shift, 0);
}

} // namespace quorvel
