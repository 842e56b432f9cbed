#pragma once

#include "design/AnimatedValue.h"
#include "foundation/RepeatingTimer.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class NowPlayingManager;

// A media view's seekable progress bar with two time labels under it, in the look its layout gives.
// While on screen it redraws every half second from the manager's extrapolated position; a press or
// drag on the bar follows the pointer and seeks where it is let go.
class MediaScrubber : public QWidget {
    Q_OBJECT
public:
    enum class Trailing { duration, remaining };
    struct Look {
        double trackAreaHeight;
        double labelSpacing;
        double restHeight;
        double activeHeight; // while hovered or dragged
        double fillOpacity;
        double knobHovered; // 0: no knob
        double knobDragged;
        Trailing trailing;
    };

    static constexpr double redrawInterval = 0.5;

    MediaScrubber(const Look& look, NowPlayingManager& media, QWidget* parent);

    // Seconds as "m:ss" without an hours field; a value that is not finite or below zero reads "0:00".
    static QString timeString(double seconds);
    // The share of the duration that `elapsed` is, limited to 0 to 1 (0 without a positive duration).
    static double fraction(double elapsed, double duration);
    // The pointer's place on a bar `width` wide as a fraction (the raw place below a width of 1).
    static double dragFraction(double x, double width);
    // The knob's left edge for a knob of `diameter` at `fraction` of `width`: centred on the fill's
    // end, never past either end of the track.
    static double knobOffset(double width, double fraction, double diameter);
    // "-" and the time still to go, never below zero.
    static QString remainingText(double elapsed, double duration);
    // The label at the bar's trailing end.
    static QString trailingText(Trailing trailing, double elapsed, double duration);

    const Look& look() const { return look_; }
    bool isDragging() const { return dragging_; }
    bool isTicking() const { return redraw_.isRunning(); }
    double shownFraction() const { return shownFraction_.value(); }
    // The time shown: where the pointer holds the bar, else the manager's position.
    double elapsed() const;
    // The bar's own fade while its row brings it in (1 when settled).
    void setPresence(double presence);
    double presence() const { return presence_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void redraw();
    void setHovering(bool hovering);
    void followPointer(double x);
    void updateShape();

    const Look look_;
    QPointer<NowPlayingManager> media_;
    RepeatingTimer redraw_;
    bool dragging_ = false;
    bool hovering_ = false;
    double dragFraction_ = 0;
    double duration_ = 0;
    double presence_ = 1;
    AnimatedValue shownFraction_;
    AnimatedValue barHeight_;
    AnimatedValue knob_;
};

} // namespace quorvel
