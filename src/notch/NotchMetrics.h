#pragma once

#include "design/PanelLayout.h"
#include "notch/PanelState.h"
#include "platform/Screens.h"

#include <QMetaType>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// The measured notch of one screen with the panel layout and width it was measured for, and the sizes
// derived from them. A value: whoever follows the preferences makes a new one when they change.
struct NotchMetrics {
    QSizeF notchSize;                // the camera notch, or the notch shape drawn where there is none
    platform::ScreenInfo screen;     // the screen measured
    bool hasHardwareNotch = false;
    PanelLayout layout = PanelLayout::columns;
    double panelWidth = 680;         // the `panelWidth` preference, already limited

    // The same notch for another layout or width.
    NotchMetrics withPanel(PanelLayout newLayout, double newPanelWidth) const;

    // 232 in the one-at-a-time layout, else 208.
    double expandedHeight() const;
    // The notch shape's size in `state`. Peeks widen only a real notch; a drawn one keeps its size.
    QSizeF size(const PanelState& state) const;
    // The panel window's one fixed frame, large enough for every state: centred on the screen and
    // touching its top edge. Screen coordinates have their origin at the top left with y downwards,
    // so the top edge is the frame's y. The horizontal offset preference is added where it is applied.
    QRectF windowFrame() const;
    // The window frame shifted right by `offset`, as far as keeps the collapsed notch on its screen;
    // a non-finite offset counts as 0.
    QRectF placedFrame(double offset) const;

    bool operator==(const NotchMetrics&) const = default;

private:
    double expandedWidth() const;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::NotchMetrics)
Q_DECLARE_METATYPE(std::optional<quorvel::NotchMetrics>)
