#pragma once

#include "foundation/RepeatingTimer.h"
#include "platform/DisplayBrightness.h"
#include "platform/Platform.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quorvel {

// Reads, watches and sets the main display's brightness through whichever brightness library the
// system offers. While running it polls, and reports a change made by other means through
// `onChange`; its own steps are not reported back. Main thread only.
class BrightnessMonitor : public QObject {
    Q_OBJECT

public:
    // The level before and after a step, each from 0 to 1.
    struct Step {
        float before = 0;
        float after = 0;
        bool operator==(const Step&) const = default;
    };

    // How often a running monitor reads the brightness, and the least change it reports.
    static constexpr double pollInterval = 0.2;
    static constexpr float reportThreshold = 0.005f;

    explicit BrightnessMonitor(platform::DisplayBrightness& display = platform::get<platform::DisplayBrightness>(),
                               QObject* parent = nullptr);

    void start();
    void stop();

    // Adds `delta` to the brightness, limited to 0 through 1 (computed from 0 when it cannot be read).
    Step step(float delta);

    // A brightness getter was found; without one the monitor never runs.
    bool isAvailable() const { return isAvailable_; }
    bool isRunning() const { return timer_.isRunning(); }

    // A change of the brightness by other means while running; called on the main thread.
    std::function<void(float brightness)> onChange;

private:
    void loadFunctions();
    std::optional<float> read() const;
    void write(float brightness);
    void poll();

    platform::DisplayBrightness& display_;
    bool isAvailable_ = false;
    platform::BacklightFunctions backlight_;
    platform::UserBrightnessFunctions userBrightness_;
    RepeatingTimer timer_;
    // The last brightness taken or set; -1 until one could be read.
    float last_ = -1;
};

} // namespace quorvel
