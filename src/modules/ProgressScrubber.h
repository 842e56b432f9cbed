#pragma once

#include "design/AnimatedValue.h"
#include "foundation/RepeatingTimer.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class NowPlayingManager;

// The media view's seekable progress bar with the elapsed and total times under it. While on screen
// it redraws every half second from the manager's extrapolated position; a press or drag on the bar
// moves the knob with the pointer and seeks where it is let go.
class ProgressScrubber : public QWidget {
    Q_OBJECT
public:
    static constexpr double trackAreaHeight = 9;
    static constexpr double redrawInterval = 0.5;

    explicit ProgressScrubber(NowPlayingManager& media, QWidget* parent = nullptr);

    // Seconds as "m:ss" without an hours field; a value that is not finite or below zero reads "0:00".
    static QString timeString(double seconds);
    // The share of the duration that `elapsed` is, limited to 0 to 1 (0 without a positive duration).
    static double fraction(double elapsed, double duration);
    // The pointer's place on a bar `width` wide as a fraction (the raw place below a width of 1).
    static double dragFraction(double x, double width);
    // The knob's left edge for a knob of `diameter` at `fraction` of `width`: centred on the fill's
    // end, never past either end of the track.
    static double knobOffset(double width, double fraction, double diameter);

    bool isDragging() const { return dragging_; }
    bool isTicking() const { return redraw_.isRunning(); }
    double shownFraction() const { return shownFraction_.value(); }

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
    double elapsed() const;
    void setHovering(bool hovering);
    void followPointer(double x);
    void updateShape();

    QPointer<NowPlayingManager> media_;
    RepeatingTimer redraw_;
    bool dragging_ = false;
    bool hovering_ = false;
    double dragFraction_ = 0;
    double duration_ = 0;
    AnimatedValue shownFraction_;
    AnimatedValue barHeight_;
    AnimatedValue knob_;
};

} // namespace quorvel
