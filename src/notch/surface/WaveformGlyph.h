#pragma once

#include "design/AnimatedValue.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace quorvel {

// The little equaliser beside the notch while media plays: capsule bars that bounce out of phase
// between a resting height and their own heights, and settle to rest when playback stops. Under
// Reduce Motion they stand still at their heights while playing.
class WaveformGlyph {
public:
    static constexpr double barWidth = 2.5;
    static constexpr double barSpacing = 2;
    static constexpr double frameHeight = 12;
    static constexpr double barOpacity = 0.9;

    WaveformGlyph(QList<double> heights, double restHeight);

    void setOnFrame(std::function<void()> onFrame);

    // The glyph came on screen (bars may bounce) or left it.
    void setAnimating(bool animating);
    void setPlaying(bool isPlaying, bool reduceMotion);

    QSizeF size() const;
    // The bars' current heights, left to right.
    std::vector<double> barHeights() const;
    void paint(QPainter& painter, const QRectF& box, const QColor& tint) const;

    // The height a bar settles at (while bouncing, the far end of its bounce).
    static double barHeight(double height, double restHeight, bool isPlaying, bool reduceMotion, bool animating);
    // Whether the bars bounce rather than stand.
    static bool bounces(bool isPlaying, bool animating, bool reduceMotion);

private:
    void retarget();
    void bounce(std::size_t index);

    QList<double> heights_;
    double restHeight_;
    bool isPlaying_ = false;
    bool reduceMotion_ = false;
    bool animating_ = false;
    std::vector<std::unique_ptr<AnimatedValue>> bars_;
    std::function<void()> onFrame_;
};

} // namespace quorvel
