#pragma once

#include "design/AnimatedValue.h"
#include "foundation/RepeatingTimer.h"

#include <QPointer>
#include <QWidget>

namespace quorvel {

class NowPlayingManager;

// The one-at-a-time media view's progress bar: no knob, a slightly taller bar, the elapsed time on
// the left and the time still to go on the right. Redraws every half second while on screen; a press
// or drag seeks where it is let go.
class FocusedScrubber : public QWidget {
    Q_OBJECT
public:
    static constexpr double trackAreaHeight = 10;
    static constexpr double redrawInterval = 0.5;
    static constexpr double labelSpacing = 4;

    explicit FocusedScrubber(NowPlayingManager& media, QWidget* parent = nullptr);

    // The same clock text as the columns' scrubber: "m:ss", "0:00" for anything not finite or negative.
    static QString time(double seconds);
    // "-" and the time still to go.
    static QString remainingText(double elapsed, double duration);

    bool isDragging() const { return dragging_; }
    bool isTicking() const { return redraw_.isRunning(); }
    double elapsed() const;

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
    void follow(double x);
    void setHovering(bool hovering);

    QPointer<NowPlayingManager> media_;
    RepeatingTimer redraw_;
    bool dragging_ = false;
    bool hovering_ = false;
    double dragFraction_ = 0;
    AnimatedValue shownFraction_;
    AnimatedValue barHeight_;
};

} // namespace quorvel
