#include "notch/surface/AmbientGlow.h"

#include "design/OnePoolTask.h"
#include "design/PerClipRect.h"
#include "design/Scaled.h"
#include "notch/surface/NotchEdgeShape.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>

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
    if (input.accent && (!color_.isValid() || input.artworkToken != old.artworkToken || !old.accent)) {
        previousColor_ = color_.isValid() && isVisible() ? color_ : *input.accent;
        color_ = *input.accent;
        crossFade_.jumpTo(0);
        crossFade_.animateTo(1, glowAnimation());
    }
    presence_.animateTo(isShown(input) ? 1 : 0, glowAnimation());
}

bool AmbientGlow::isVisible() const
{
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
        rendered_ = QImage();
        renderedFor_ = {};
        return;
    }
    const QPainterPath outline = NotchEdgeShape(cornerRadius).path(surface);
    const Key key{painter.deviceTransform(), surface, cornerRadius, isExpanded, std::move(now),
                  deviceArea(painter, outline, isExpanded)};
    if (key.area.isEmpty())
        return;
    if (!(key == renderedFor_))
        render(key, outline);
    // Over what lies beneath, the strokes blended into a clear image once give what they give blended
    // one after another (up to rounding; exactly over a clear backing store).
    painter.save();
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRegion within(key.area);
    drawPerClipRect(painter, [&] { painter.drawImage(key.area.topLeft(), rendered_); }, &within);
    painter.restore();
}

QRect AmbientGlow::deviceArea(const QPainter& painter, const QPainterPath& outline, bool isExpanded)
{
    // The last blur layer of the wide stroke is the widest pen; a pixel more for its antialiased edge.
    QPainterPathStroker widest(strokePen(wideStroke(isExpanded), kBlurLayers - 1, Qt::black, 1));
    QRect area = painter.deviceTransform().mapRect(widest.createStroke(outline).boundingRect()).toAlignedRect();
    area.adjust(-1, -1, 1, 1);
    const QRegion clip = painter.paintEngine() ? painter.paintEngine()->systemClip() : QRegion();
    return clip.isEmpty() ? area : area & clip.boundingRect();
}

void AmbientGlow::render(const Key& key, const QPainterPath& outline) const
{
    if (rendered_.size() != key.area.size())
        rendered_ = QImage(key.area.size(), QImage::Format_ARGB32_Premultiplied);
    // On a pool thread Qt blends each translucent stroke inline, where here it would hand every one
    // to its pool in hundreds of pieces.
    runAsOnePoolTask([&] {
        rendered_.fill(Qt::transparent);
        QPainter painter(&rendered_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(key.toDevice * QTransform::fromTranslate(-key.area.left(), -key.area.top()));
        for (const Layer& layer : key.layers)
            paintStrokes(painter, outline, key.isExpanded, layer);
    });
    renderedFor_ = key;
}

void AmbientGlow::paintStrokes(QPainter& painter, const QPainterPath& outline, bool isExpanded, const Layer& layer)
{
    for (const Stroke& stroke : {wideStroke(isExpanded), thinStroke(isExpanded)}) {
        for (int blurLayer = 0; blurLayer < kBlurLayers; ++blurLayer)
            painter.strokePath(outline, strokePen(stroke, blurLayer, layer.color, layer.opacity));
    }
}

} // namespace quorvel
