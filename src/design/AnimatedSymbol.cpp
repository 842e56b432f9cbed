/*
 * Draws a glyph whose scale and opacity come from two animated values, one for swapping symbols
 * and one for bouncing. Both rest at 1, where the current glyph has full size and opacity. The
 * replace value calls the owner's frame callback directly, while the bounce value goes through
 * bounceStepped, which also starts the next dip of a repeated bounce.
 */
#include "design/AnimatedSymbol.h"

#include "design/AnimationTicker.h"
#include "design/SymbolPainter.h"

#include <QPainter>

#include <algorithm>

namespace quorvel {

namespace {

// The system effects run on their own fixed timing, not on the animation-speed preference.
const Animation kReplace = Animation::spring(0.3, 1.0);
const Animation kBounce = Animation::spring(0.35, 0.45);

void drawScaled(QPainter& painter, const QRectF& box, const QString& name, const QColor& color, double scale,
                double opacity)
{
    if (opacity <= 0 || scale <= 0)
        return;
    painter.save();
    const QPointF c = box.center();
    // Shifting the centre to the origin and back makes the glyph scale about its own centre.
    painter.translate(c);
    painter.scale(scale, scale);
    painter.translate(-c);
    painter.setOpacity(painter.opacity() * opacity);
    drawSymbol(painter, box, name, color);
    painter.restore();
}

} // namespace

AnimatedSymbol::AnimatedSymbol(QString name)
    : name_(std::move(name))
    , replace_(1)
    , bounce_(1)
{
    bounce_.setOnFrame([this] { bounceStepped(); });
}

void AnimatedSymbol::setOnFrame(std::function<void()> onFrame)
{
    replace_.setOnFrame(onFrame);
    onFrame_ = std::move(onFrame);
}

void AnimatedSymbol::setName(const QString& name)
{
    name_ = name;
    previous_.clear();
    replace_.jumpTo(1);
}

void AnimatedSymbol::replaceWith(const QString& name)
{
    if (name == name_)
        return;
    previous_ = name_;
    name_ = name;
    // animateTo starts from the current value, so an interrupted swap must first be put back to 0.
    replace_.jumpTo(0);
    replace_.animateTo(1, kReplace);
}

void AnimatedSymbol::bounce(int times)
{
    bouncesLeft_ = times;
    dip();
}

void AnimatedSymbol::dip()
{
    if (bouncesLeft_ <= 0)
        return;
    --bouncesLeft_;
    dippedAt_ = AnimationTicker::shared().now();
    // jumpTo, and animateTo when animations are instant, call bounceStepped before returning; the
    // flag keeps that call from starting another dip inside this one.
    dipping_ = true;
    bounce_.jumpTo(bounceDip);
    bounce_.animateTo(1, kBounce);
    dipping_ = false;
    if (!bounce_.isAnimating())
        bouncesLeft_ = 0; // instant animations: already at rest, nothing to repeat
}

void AnimatedSymbol::bounceStepped()
{
    if (onFrame_)
        onFrame_();
    if (dipping_)
        return;
    // The next dip rides on the frames of the current bounce, so no timer of its own is needed.
    if (bouncesLeft_ > 0 && (!bounce_.isAnimating() || AnimationTicker::shared().now() - dippedAt_ >= bouncePeriod))
        dip();
}

void AnimatedSymbol::paint(QPainter& painter, const QRectF& box, const QColor& color) const
{
    // Halfway, at t = 0.5, both glyphs have scale 0.75 and opacity 0.5, before the bounce factor.
    const double t = std::clamp(replace_.value(), 0.0, 1.0);
    const double bounce = bounce_.value();
    if (t < 1 && !previous_.isEmpty())
        drawScaled(painter, box, previous_, color, bounce * (1 - (1 - replacedScale) * t), 1 - t);
    drawScaled(painter, box, name_, color, bounce * (replacedScale + (1 - replacedScale) * t), t);
}

} // namespace quorvel
