#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRectF>

namespace quorvel {

// The pointer's state over an interactive glass capsule.
struct SurfaceInteraction {
    bool hovered = false;
    bool pressed = false;
};

// What a card or capsule background is drawn with. Solid: the window colour with a faint white
// inner border. Glass: a translucent sheet lighter at the top, with a brighter border, that the
// frosted window behind it shows through; an interactive sheet brightens under the pointer and more
// while pressed.
struct SurfaceLook {
    QColor fill;
    QColor sheenTop;     // top of the glass highlight; transparent for the solid form
    QColor border;
    double borderWidth = 1;

    bool operator==(const SurfaceLook&) const = default;
};

// The look for a surface on a window with `palette`. `glass` runs from 0 (solid) to 1 (glass); the
// values between blend the two, for a surface changing its look (GlassTransition).
SurfaceLook surfaceLook(double glass, bool interactive, SurfaceInteraction interaction, const QPalette& palette);

// A rounded card of `cornerRadius` with continuous corners, glass or solid.
void panelSurface(QPainter& painter, const QRectF& rect, double cornerRadius, double glass, const QPalette& palette);

// A capsule, glass (reacting to the pointer when `interactive`) or solid.
void capsuleSurface(QPainter& painter, const QRectF& rect, double glass, bool interactive, const QPalette& palette,
                    SurfaceInteraction interaction = {});

} // namespace quorvel
