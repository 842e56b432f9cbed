#pragma once

#include "notch/NotchMetrics.h"
#include "platform/Screens.h"

#include <optional>

namespace quorvel {

// Measuring a screen's notch and choosing the screen the panel belongs on.
class NotchGeometry {
public:
    NotchGeometry() = delete;

    // A screen with a top safe-area inset has a camera notch: as wide as the gap between its two
    // menu-bar areas (at least 180) and as high as the inset. Any other screen gets a drawn 240 x 32 notch.
    // `layout` and `panelWidth` are the preferences the sizes are derived for.
    static NotchMetrics metrics(const platform::ScreenInfo& screen, PanelLayout layout = PanelLayout::columns,
                                double panelWidth = 680);

    // The first screen with a camera notch, else the one under the pointer, else the main screen,
    // else the first screen.
    //
    // Nothing while no screen is connected at all (a monitor being switched, a display server
    // restarting). There is nothing to measure then: callers keep the metrics they have, so the panel
    // stays where it was, and measure again when the screens change and one appears.
    static std::optional<platform::ScreenInfo> preferredScreen();

    static constexpr double minimumNotchWidth = 180;
    static constexpr double drawnNotchWidth = 240;
    static constexpr double drawnNotchHeight = 32;
};

} // namespace quorvel
