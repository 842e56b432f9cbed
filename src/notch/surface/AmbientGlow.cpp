/*
 * Draws a colored glow along the notch's edge while enabled media with an accent color is playing.
 * setInput moves two independent springs: one fades the whole glow in or out, the other blends
 * from the previous color to the current one. paint combines both into an opacity for each color
 * and strokes the same outline in layers.
 */
#include "notch/surface/AmbientGlow.h"

#include "design/Scaled.h"
#include "notch/surface/NotchEdgeShape.h"

#include <QPainter>

namespace quorvel {

namespace {
constexpr double kResponse = 0.8;
// A blur is approximated by strokes of growing width whose opacities add up to the stroke's own.
constexpr int kBlurLayers = 5;

Animation glowAnimation()
{
    return Animation::spring(scaled(kResponse), 1.0);
}
} // namespace

AmbientGlow::AmbientGlow()
    : presence_(0)
    , crossFade_(1)
{
}

void AmbientGlow::setOnFrame(std::function<void()> onFrame)
{
    // The callback is copied here and moved on the next line; the other way round, this spring
    // would get an empty one.
    presence_.setOnFrame(onFrame);
    crossFade_.setOnFrame(std::move(onFrame));
}

bool AmbientGlow::isShown(const Input& input)
{
    return input.enabled && input.isPlaying && input.accent.has_value();
}

AmbientGlow::Stroke AmbientGlow::wideStroke(bool isExpanded)
{
    return {4, 5, isExpanded ? 0.5 : 0.35};
}

AmbientGlow::Stroke AmbientGlow::thinStroke(bool isExpanded)
{
    return {1.5, 0.5, isExpanded ? 0.95 : 0.7};
}

void AmbientGlow::setInput(const Input& input)
{
    const Input old = input_;
    input_ = input;
    // The color is taken for the first accent, for new artwork or when an accent returns. Without
    // an accent color_ is kept, so the fade-out still has a color to draw.
    if (input.accent && (!color_.isValid() || input.artworkToken != old.artworkToken || !old.accent)) {
        // A hidden glow starts from the new color itself, so it does not appear in the color of
        // earlier artwork. This check has to come before presence_ gets its new target below.
        previousColor_ = color_.isValid() && isVisible() ? color_ : *input.accent;
        color_ = *input.accent;
        crossFade_.jumpTo(0);
        crossFade_.animateTo(1, glowAnimation());
    }
    presence_.animateTo(isShown(input) ? 1 : 0, glowAnimation());
}

bool AmbientGlow::isVisible() const
{
    // The target counts too: at the start of a fade-in the value is still 0, and while fading out
    // the target is 0 but the value is not.
    return presence_.value() > 0 || presence_.target() > 0;
}

void AmbientGlow::paint(QPainter& painter, const QRectF& surface, double cornerRadius, bool isExpanded) const
{
    if (!isVisible() || !color_.isValid())
        return;
    const double presence = std::clamp(presence_.value(), 0.0, 1.0);
    const double mix = std::clamp(crossFade_.value(), 0.0, 1.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (mix < 1)
        paintStrokes(painter, surface, cornerRadius, isExpanded, previousColor_, presence * (1 - mix));
    paintStrokes(painter, surface, cornerRadius, isExpanded, color_, presence * mix);
    painter.restore();
}

void AmbientGlow::paintStrokes(QPainter& painter, const QRectF& surface, double cornerRadius, bool isExpanded,
                               const QColor& color, double opacity) const
{
    const QPainterPath outline = NotchEdgeShape(cornerRadius).path(surface);
    for (const Stroke& stroke : {wideStroke(isExpanded), thinStroke(isExpanded)}) {
        for (int layer = 0; layer < kBlurLayers; ++layer) {
            // The widening runs from a fifth of the blur to all of it, while the opacity falls: at
            // stroke opacity 0.5 and full presence, from 0.2 to 0.04. The middle lies under all
            // five layers and the rim under the widest alone, which makes the edge soft.
            const double spread = stroke.blur * (layer + 1) / kBlurLayers;
            QColor c = color;
            c.setAlphaF(std::clamp(opacity * stroke.opacity * 2.0 / kBlurLayers * (1.0 - layer / double(kBlurLayers)), 0.0, 1.0));
            QPen pen(c, stroke.width + spread, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            painter.strokePath(outline, pen);
        }
    }
}

} // namespace quorvel
