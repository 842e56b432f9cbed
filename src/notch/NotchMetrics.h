#pragma once

#include "notch/PanelState.h"
#include "platform/Screens.h"

#include <QMetaType>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// The measured notch of one screen and the sizes derived from it. The derived values read the panel
// layout and width from AppSettings::shared() on every call, so they follow the preferences at once.
struct NotchMetrics {
    QSizeF notchSize;                // the camera notch, or the notch shape drawn where there is none
    platform::ScreenInfo screen;     // the screen measured
    bool hasHardwareNotch = false;

    // 232 in the one-at-a-time layout, else 208.
    double expandedHeight() const;
    // The notch shape's size in `state`. Peeks widen only a real notch; a drawn one keeps its size.
    QSizeF size(const PanelState& state) const;
    // The panel window's one fixed frame, large enough for every state: centred on the screen and
    // touching its top edge. Screen coordinates have their origin at the top left with y downwards,
    // so the top edge is the frame's y. The horizontal offset preference is added where it is applied.
    QRectF windowFrame() const;

    bool operator==(const NotchMetrics&) const = default;

private:
    double expandedWidth() const;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::NotchMetrics)
Q_DECLARE_METATYPE(std::optional<quorvel::NotchMetrics>)
