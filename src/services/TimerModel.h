#pragma once

#include "foundation/RepeatingTimer.h"
#include "services/CountdownState.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

namespace quorvel {

class LiveActivityCenter;

// The one countdown of the program. While it runs or is paused it keeps the resident "timer.running"
// readout beside the notch; when it runs out it shows "timer.done" and beeps. The last length started
// is remembered in the user defaults. Main thread only.
class TimerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::CountdownState state READ state NOTIFY stateChanged)
    Q_PROPERTY(std::optional<QDateTime> finishedAt READ finishedAt NOTIFY finishedAtChanged)
    Q_PROPERTY(double lastDuration READ lastDuration NOTIFY lastDurationChanged)

public:
    // The lengths offered as chips, in seconds.
    static constexpr std::array<double, 5> presets{60, 300, 600, 1500, 3600};
    // Used when no usable length is stored.
    static constexpr double defaultDuration = 300;
    // Longer lengths (a year) are refused: no chip offers them, and only a hand-edited store could.
    static constexpr double longestDuration = 365.0 * 24 * 3600;
    static inline const QString lastDurationKey = QStringLiteral("timerLastDuration");

    // `center` is held weakly: once it is gone the model stops posting readouts.
    explicit TimerModel(LiveActivityCenter* center, QObject* parent = nullptr);

    const CountdownState& state() const { return state_; }
    const std::optional<QDateTime>& finishedAt() const { return finishedAt_; }
    double lastDuration() const { return lastDuration_; }

    // Starts a countdown of `seconds`, replacing any running or paused one. Lengths that are not
    // positive (or not usable at all) are ignored.
    void start(double seconds);
    void pause();
    void resume();
    // Lengthens a running or paused countdown; an idle (or finished) one is left alone.
    void extend(double seconds);
    // Ends any countdown without finishing it and takes the "Time's up" readout away.
    void cancel();
    // The user saw that the countdown ran out.
    void acknowledge();

Q_SIGNALS:
    void stateChanged(const quorvel::CountdownState& state);
    void finishedAtChanged(const std::optional<QDateTime>& finishedAt);
    void lastDurationChanged(double lastDuration);

private:
    static bool isUsableDuration(double seconds);
    static double storedLastDuration();

    void setState(const CountdownState& state);
    void setFinishedAt(const std::optional<QDateTime>& finishedAt);
    void setLastDuration(double seconds);

    void startTicking();
    void tick();
    void relabel(double left);
    void fire();
    void publishActivity();

    CountdownState state_;
    std::optional<QDateTime> finishedAt_;
    double lastDuration_;
    QPointer<LiveActivityCenter> center_;
    RepeatingTimer ticker_;
};

} // namespace quorvel
