/*
 * Keeps one animated height per bar and paints the bars as capsules centred on a common middle
 * line. A change of the playing, on-screen or reduced-motion state goes through retarget(), which
 * sends the bars to their targets. While they bounce, each bar's own frame callback calls
 * bounce(), which turns that bar round once it has arrived.
 */
#include "notch/surface/WaveformGlyph.h"

#include "design/AnimationTicker.h"
#include "design/Motion.h"
#include "design/Scaled.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

namespace {
constexpr double kBarPhase = 0.11;
constexpr double kSettleResponse = 0.2;
constexpr double kSettleDamping = 0.85;
} // namespace

WaveformGlyph::WaveformGlyph(QList<double> heights, double restHeight)
    : heights_(std::move(heights))
    , restHeight_(restHeight)
{
    for (qsizetype i = 0; i < heights_.size(); ++i) {
        auto bar = std::make_unique<AnimatedValue>(restHeight_);
        const auto index = static_cast<std::size_t>(i);
        // The callback holds this glyph's address, so the glyph must stay where it was built.
        // onFrame_ is looked up at each frame and may therefore be set later.
        bar->setOnFrame([this, index] {
            if (onFrame_)
                onFrame_();
            bounce(index);
        });
        bars_.push_back(std::move(bar));
    }
}

void WaveformGlyph::setOnFrame(std::function<void()> onFrame)
{
    onFrame_ = std::move(onFrame);
}

bool WaveformGlyph::bounces(bool isPlaying, bool animating, bool reduceMotion)
{
    return isPlaying && animating && !reduceMotion;
}

double WaveformGlyph::barHeight(double height, double restHeight, bool isPlaying, bool reduceMotion, bool animating)
{
    // Off screen, a playing bar stays at rest unless motion is reduced, so the bounce starts from
    // the resting height when the glyph appears.
    return isPlaying && (reduceMotion || animating) ? height : restHeight;
}

void WaveformGlyph::setAnimating(bool animating)
{
    if (animating == animating_)
        return;
    animating_ = animating;
    retarget();
}

void WaveformGlyph::setPlaying(bool isPlaying, bool reduceMotion)
{
    if (isPlaying == isPlaying_ && reduceMotion == reduceMotion_)
        return;
    isPlaying_ = isPlaying;
    reduceMotion_ = reduceMotion;
    retarget();
}

void WaveformGlyph::retarget()
{
    // Instant animations (screenshots, tests) cannot bounce: the bars stand at their heights.
    const bool bouncing = bounces(isPlaying_, animating_, reduceMotion_) && !AnimationTicker::shared().instantAnimations();
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const double target = barHeight(heights_[static_cast<qsizetype>(i)], restHeight_, isPlaying_,
                                        reduceMotion_, animating_);
        // The delay grows with the index: the third bar waits 2 x 0.11 = 0.22. The turns in
        // bounce() add no delay, so this first offset is what keeps the bars out of phase.
        if (bouncing)
            bars_[i]->animateTo(target, Motion::equalizerBar().withDelay(kBarPhase * static_cast<double>(i)));
        else
            bars_[i]->animateTo(target, Animation::spring(scaled(kSettleResponse), kSettleDamping));
    }
}

void WaveformGlyph::bounce(std::size_t index)
{
    AnimatedValue& bar = *bars_[index];
    if (bar.isAnimating() || !bounces(isPlaying_, animating_, reduceMotion_)
        || AnimationTicker::shared().instantAnimations())
        return;
    // At one end of the bounce: head for the other end, forever, while the flag holds.
    const double high = heights_[static_cast<qsizetype>(index)];
    // The exact comparison relies on a finished animation holding precisely its target. With a
    // height of 8 and a rest of 3, a bar at 8 heads for 3, and a bar at any other value heads for
    // 8.
    bar.animateTo(bar.value() == high ? restHeight_ : high, Motion::equalizerBar());
}

QSizeF WaveformGlyph::size() const
{
    const auto count = static_cast<double>(bars_.size());
    // Four bars take 4 x 2.5 + 3 x 2 = 16; the max keeps a glyph without bars at width 0 instead
    // of -2.
    return QSizeF(count * barWidth + std::max(0.0, count - 1) * barSpacing, frameHeight);
}

std::vector<double> WaveformGlyph::barHeights() const
{
    std::vector<double> result;
    for (const auto& bar : bars_)
        result.push_back(bar->value());
    return result;
}

void WaveformGlyph::paint(QPainter& painter, const QRectF& box, const QColor& tint) const
{
    QColor color = tint;
    color.setAlphaF(color.alphaF() * barOpacity);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    double x = box.left();
    const double middle = box.center().y();
    for (const auto& bar : bars_) {
        // A spring may swing past its target, and a height below zero would give an invalid
        // rectangle.
        const double h = std::max(0.0, bar->value());
        painter.drawRoundedRect(QRectF(x, middle - h / 2, barWidth, h), barWidth / 2, barWidth / 2);
        x += barWidth + barSpacing;
    }
    painter.restore();
}

} // namespace quorvel
