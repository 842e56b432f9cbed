#include "notch/surface/AmbientGlow.h"

#include "design/Scaled.h"
#include "notch/surface/NotchEdgeShape.h"

#include <QPaintEngine>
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

QPen strokePen(const AmbientGlow::Stroke& stroke, int blurLayer, QColor color, double opacity)
{
    const double spread = stroke.blur * (blurLayer + 1) / kBlurLayers;
    color.setAlphaF(std::clamp(opacity * stroke.opacity * 2.0 / kBlurLayers * (1.0 - blurLayer / double(kBlurLayers)), 0.0, 1.0));
    QPen pen(color, stroke.width + spread, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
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

std::vector<AmbientGlow::Layer> AmbientGlow::layers() const
{
    if (!isVisible() || !color_.isValid())
        return {};
    const double presence = std::clamp(presence_.value(), 0.0, 1.0);
    const double mix = std::clamp(crossFade_.value(), 0.0, 1.0);
    if (mix < 1)
        return {{previousColor_, presence * (1 - mix)}, {color_, presence * mix}};
    return {{color_, presence}};
}

void AmbientGlow::paint(QPainter& painter, const QRectF& surface, double cornerRadius, bool isExpanded) const
{
    std::vector<Layer> now = layers();
    if (now.empty()) {
        rendered_.clear();
        renderedFor_ = {};
        return;
    }
    const QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    const Key key{painter.deviceTransform(), surface, cornerRadius, isExpanded, std::move(now), clip.boundingRect()};
    if (!(key == renderedFor_)) {
        // The last blur layer of the wide stroke is the widest pen.
        const double reach = strokePen(wideStroke(isExpanded), kBlurLayers - 1, Qt::black, 1).widthF() / 2;
        rendered_.render(painter, NotchEdgeShape(cornerRadius).path(surface), reach,
                         [&](QPainter& image, const QPainterPath& outline) {
                             for (const Layer& layer : key.layers)
                                 paintStrokes(image, outline, isExpanded, layer);
                         });
        renderedFor_ = key;
    }
    rendered_.draw(painter);
}

void AmbientGlow::paintStrokes(QPainter& painter, const QPainterPath& outline, bool isExpanded, const Layer& layer)
{
    for (const Stroke& stroke : {wideStroke(isExpanded), thinStroke(isExpanded)}) {
        for (int blurLayer = 0; blurLayer < kBlurLayers; ++blurLayer)
            painter.strokePath(outline, strokePen(stroke, blurLayer, layer.color, layer.opacity));
    }
}

} // namespace quorvel
