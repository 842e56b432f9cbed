#pragma once

#include "design/AnimatedValue.h"
#include "design/ContentTransition.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <functional>

namespace quorvel {

// The entrance of a part of the notch: it grows from 92 % at its top edge while fading in, on a
// speed-scaled spring that waits longer the later the part comes in the stagger (`index`), and leaves
// with a fade. Under Reduce Motion a plain fade both ways that follows the host's animation.
ContentTransition notchEntrance(int index, bool reduceMotion);

// Plays a part's opacity and scale for painting. Two uses:
// - the entrance of a part that appears with the expanded panel: it starts transparent at its starting
//   scale and plays once per life of the view (`appear` when it comes on screen), and
// - a part switched in and out by its host (`insert` and `remove` with a ContentTransition).
// The scale is anchored at the top centre of the part. How a view of the expanded panel applies it is
// described in docs/architecture.md (the expanded content).
class NotchEntrance {
public:
    // Not shown yet: transparent, and at 92 % unless Reduce Motion is on.
    explicit NotchEntrance(bool reduceMotion = false);

    // Called on every animation frame (typically the owner's update()).
    void setOnFrame(std::function<void()> onFrame);

    // The part came on screen: fade and grow in, unless it has already been shown.
    void appear(int index, bool reduceMotion);
    // Not shown yet (transparent, at its starting scale): the next `appear` plays the entrance again.
    void reset(bool reduceMotion);
    bool shown() const { return shown_; }

    // The host switched the part in: it starts from the transition's insertion look (or from where a
    // leaving animation has brought it) and animates to full opacity and size.
    void insert(const ContentTransition& transition, const Animation& surrounding);
    // The host switched the part out: it animates to the transition's removal look, then is gone.
    void remove(const ContentTransition& transition, const Animation& surrounding);
    // The host switched the part in or out without animation.
    void insertAtOnce();
    void removeAtOnce();
    // The part is in (after `insert`, `appear`), as opposed to gone or leaving.
    bool isPresent() const { return present_; }
    // Worth painting: present, or still on its way out.
    bool isVisible() const;
    bool isAnimating() const;

    double opacity() const { return opacity_.value(); }
    double scale() const { return scale_.value(); }
    // The part's scale about the top centre of `bounds`.
    QTransform transform(const QRectF& bounds) const;
    // Applies the opacity and the scale to a painter that is about to draw the part within `bounds`
    // (the caller saves and restores the painter around it).
    void apply(QPainter& painter, const QRectF& bounds) const;
    // The scale for drawing a picture of the part: none once it moves the part's edges by less than
    // half a device pixel, where resampling the whole picture would change nothing one sees.
    QTransform pictureTransform(const QRectF& bounds, double devicePixelRatio) const;

private:
    AnimatedValue opacity_;
    AnimatedValue scale_;
    bool shown_ = false;
    bool present_ = false;
};

} // namespace quorvel
