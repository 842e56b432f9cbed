#pragma once

#include "foundation/RepeatingTimer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace quorvel {

class AnimatedValue;

// The one frame clock behind every running animation. It runs only while something moves, at the
// display's refresh rate, and costs nothing otherwise. Time comes from the scheduler, so tests on the
// virtual clock step animations deterministically.
class AnimationTicker : public QObject {
    Q_OBJECT
public:
    static AnimationTicker& shared();

    double now() const;
    // Every animation jumps straight to its end (deterministic screenshots and tests).
    bool instantAnimations() const { return instant_; }
    void setInstantAnimations(bool instant) { instant_ = instant; }
    bool isRunning() const { return frame_.isRunning(); }

    void add(AnimatedValue* value);
    void remove(AnimatedValue* value);
    // Runs `callback` once every value has stepped in the frame being stepped, or at once outside a
    // frame; not at all once `context` is gone.
    void afterFrame(QObject* context, std::function<void()> callback);

private:
    AnimationTicker() = default;
    void tick();
    double frameInterval() const;

    std::vector<AnimatedValue*> running_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterFrame_;
    RepeatingTimer frame_;
    bool instant_ = false;
    bool stepping_ = false;
};

} // namespace quorvel
