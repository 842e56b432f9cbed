/*
 * Draws the card and capsule backgrounds. Both entry points build an outline and ask surfaceLook()
 * for the colours, then drawSurface() paints fill, sheen and border in that order, leaving the
 * painter's state as it was.
 */
#include "design/GlassSurfaces.h"

#include "design/ColorMix.h"
#include "design/ContinuousCorners.h"
#include "design/NotchColors.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace quorvel {

namespace {
constexpr double kSolidBorderOpacity = 0.10;
constexpr double kGlassBorderOpacity = 0.18;
constexpr double kHoverLift = 0.04;
constexpr double kPressLift = 0.08;

// Judges by the palette's window colour, so it also works for a system palette.
bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

void drawSurface(QPainter& painter, const QPainterPath& outline, const QRectF& rect, const SurfaceLook& look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, look.fill);
    if (look.sheenTop.alpha() > 0) {
        QLinearGradient sheen(rect.topLeft(), rect.bottomLeft());
        sheen.setColorAt(0, look.sheenTop);
        sheen.setColorAt(0.6, Qt::transparent);
        painter.fillPath(outline, sheen);
    }
    // A border drawn inside the edge: stroke the outline clipped to itself.
    painter.setClipPath(outline, Qt::IntersectClip);
    // Half of a centred stroke falls outside the outline and is clipped away, so the pen is twice
    // the border: width 1 needs a pen of 2.
    QPen pen(look.border, 2 * look.borderWidth);
    painter.strokePath(outline, pen);
    painter.restore();
}
} // namespace

SurfaceLook surfaceLook(double glass, bool interactive, SurfaceInteraction interaction, const QPalette& palette)
{
    const SurfaceLook solid{palette.color(QPalette::Window), Qt::transparent, white(kSolidBorderOpacity), 1};
    if (glass <= 0)
        return solid;
    // Pressed is tested before hovered, so the lifts do not add up. A dark sheet goes from 0.08 to
    // 0.12 hovered or 0.16 pressed.
    double opacity = isDark(palette) ? 0.08 : 0.42;
    if (interactive && interaction.pressed)
        opacity += kPressLift;
    else if (interactive && interaction.hovered)
        opacity += kHoverLift;
    const SurfaceLook sheet{white(opacity), white(isDark(palette) ? 0.10 : 0.30), white(kGlassBorderOpacity), 1};
    if (glass >= 1)
        return sheet;
    // The solid look has no sheen to blend with, so only the alpha is scaled: 0.10 at glass 0.5
    // becomes 0.05.
    QColor sheen = sheet.sheenTop;
    sheen.setAlphaF(float(sheen.alphaF() * glass));
    return {mixed(solid.fill, sheet.fill, glass), sheen, mixed(solid.border, sheet.border, glass), 1};
}

void panelSurface(QPainter& painter, const QRectF& rect, double cornerRadius, double glass, const QPalette& palette)
{
    drawSurface(painter, continuousCorners::roundedRect(rect, cornerRadius), rect,
                surfaceLook(glass, false, {}, palette));
}

void capsuleSurface(QPainter& painter, const QRectF& rect, double glass, bool interactive, const QPalette& palette,
                    SurfaceInteraction interaction)
{
    drawSurface(painter, continuousCorners::capsule(rect), rect, surfaceLook(glass, interactive, interaction, palette));
}

} // namespace quorvel
