#pragma once

#include "design/AnimatedValue.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace quorvel {

// A symbol glyph with the two symbol effects the views use, done as painter effects on the glyph:
// - replace: the old glyph shrinks and fades out while the new one grows in from the same centre
//   (the system's effect also blurs; the glyphs here are not blurred);
// - bounce: the glyph dips and springs back past its size, once or a few times in a row.
class AnimatedSymbol {
public:
    static constexpr double replacedScale = 0.5;
    static constexpr double bounceDip = 0.82;
    // A repeated bounce starts its next dip this long after the previous one.
    static constexpr double bouncePeriod = 0.6;

    explicit AnimatedSymbol(QString name = {});

    void setOnFrame(std::function<void()> onFrame);

    // Shows `name` at once.
    void setName(const QString& name);
    // Swaps to `name` with the replace effect; the same name changes nothing.
    void replaceWith(const QString& name);
    void bounce(int times = 1);

    const QString& name() const { return name_; }
    bool isAnimating() const { return replace_.isAnimating() || bounce_.isAnimating(); }
    // The bounce's share of the glyph's scale (1 at rest).
    double bounceScale() const { return bounce_.value(); }

    // Draws the glyph centred in `box` (see drawSymbol).
    void paint(QPainter& painter, const QRectF& box, const QColor& color) const;

private:
    void dip();
    void bounceStepped();

    QString name_;
    QString previous_;
    AnimatedValue replace_;
    AnimatedValue bounce_;
    std::function<void()> onFrame_;
    int bouncesLeft_ = 0;
    double dippedAt_ = 0;
    bool dipping_ = false;
};

} // namespace quorvel
