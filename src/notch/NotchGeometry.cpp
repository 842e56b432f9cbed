/*
 * Measures the notch of a given screen and picks the screen for the panel. Both take a top
 * safe-area inset above zero as the mark of a camera notch, so a screen chosen for its notch is
 * also measured as having one. Nothing is cached: preferredScreen() asks the platform again on
 * each call.
 */
#include "notch/NotchGeometry.h"

#include "platform/Platform.h"

#include <algorithm>

namespace quorvel {

namespace {

double areaWidth(const std::optional<QRectF>& area)
{
    return area ? area->width() : 0;
}

// Half-open, so a pointer on the seam between two side-by-side screens belongs to exactly one of them.
bool containsPoint(const QRectF& frame, const QPointF& point)
{
    // QRectF::contains() would count the right and bottom edges as inside, so it cannot replace
    // these comparisons.
    return point.x() >= frame.left() && point.x() < frame.left() + frame.width() && point.y() >= frame.top()
        && point.y() < frame.top() + frame.height();
}

} // namespace

NotchMetrics NotchGeometry::metrics(const platform::ScreenInfo& screen, PanelLayout layout, double panelWidth)
{
    const double inset = screen.safeAreaTopInset;
    if (inset > 0) {
        // A missing area counts as width 0. On a screen 1512 wide, areas of 660 each leave 192;
        // areas of 680 each leave 152, which is raised to 180.
        const double between = screen.frame.width() - areaWidth(screen.auxiliaryTopLeftArea)
            - areaWidth(screen.auxiliaryTopRightArea);
        return NotchMetrics{QSizeF(std::max(between, minimumNotchWidth), inset), screen, true, layout, panelWidth};
    }
    return NotchMetrics{QSizeF(drawnNotchWidth, drawnNotchHeight), screen, false, layout, panelWidth};
}

std::optional<platform::ScreenInfo> NotchGeometry::preferredScreen()
{
    const platform::Screens& system = platform::get<platform::Screens>();
    const QList<platform::ScreenInfo> screens = system.screens();
    const auto notched = std::find_if(screens.begin(), screens.end(),
                                      [](const platform::ScreenInfo& s) { return s.safeAreaTopInset > 0; });
    if (notched != screens.end())
        return *notched;
    const QPointF pointer = system.pointerLocation();
    const auto underPointer = std::find_if(screens.begin(), screens.end(),
                                           [&](const platform::ScreenInfo& s) { return containsPoint(s.frame, pointer); });
    if (underPointer != screens.end())
        return *underPointer;
    // Reached when no screen has a notch and the pointer lies in none of the frames.
    if (auto main = system.mainScreen())
        return main;
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

} // namespace quorvel
