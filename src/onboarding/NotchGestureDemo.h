#pragma once

#include "design/AnimatedValue.h"
#include "foundation/DelayedTask.h"
#include "foundation/RepeatingTimer.h"

#include <QWidget>

#include <array>

namespace quorvel {

class AccessibilityPreferences;

// The welcome flow's looping picture of the one gesture: a pointer rises to the notch, the notch
// springs open into a miniature panel, then closes as the pointer sinks back and fades. Its timings
// are fixed (not the animation-speed preference); under Reduce Motion it stands still, open.
class NotchGestureDemo : public QWidget {
    Q_OBJECT
public:
    enum class Phase { idle, approaching, open, leaving };

    static constexpr double cycle = 2.6;
    static constexpr QSizeF baseSize{300, 150};

    explicit NotchGestureDemo(double scale, AccessibilityPreferences& a11y, QWidget* parent = nullptr);
    ~NotchGestureDemo() override;

    Phase phase() const { return phase_; }
    bool isLooping() const { return bool(timer_); }

    void start();
    void advance();
    void stop();

    // The notch's rectangle and the pointer's tip as drawn now, for the current animation values.
    QRectF notchRect() const;
    double pointerOpacity() const { return pointerOpacity_.value(); }
    bool drawsPointer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setPhase(Phase phase, const std::optional<Animation>& animation);
    void reduceMotionChanged(bool on);
    void paintPanelRow(QPainter& painter, const QRectF& notch) const;

    double scale_;
    AccessibilityPreferences& a11y_;
    Phase phase_ = Phase::idle;
    RepeatingTimer timer_;
    std::array<DelayedTask, 3> pendingSteps_;
    AnimatedValue openness_{0};
    AnimatedValue rowOpacity_{0};
    AnimatedValue pointerOpacity_{0};
    AnimatedValue pointerDrop_{120};
};

} // namespace quorvel
