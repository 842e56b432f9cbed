#pragma once

#include "foundation/RepeatingTimer.h"

#include <QMetaObject>
#include <QObject>

namespace quorvel {

// The machine's first power source: its charge, whether the charger is connected, whether it is
// charging, and whether any source could be read at all. Refreshed when the system reports a
// power-source change and every 30 seconds besides. Every refresh publishes every value, changed or
// not. Main thread only.
class BatteryMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(double level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool isCharging READ isCharging NOTIFY isChargingChanged)
    Q_PROPERTY(bool isPluggedIn READ isPluggedIn NOTIFY isPluggedInChanged)
    Q_PROPERTY(bool isPresent READ isPresent NOTIFY isPresentChanged)

public:
    static constexpr double refreshIntervalSeconds = 30.0;

    // Reads the installed platform::PowerSources on every refresh.
    explicit BatteryMonitor(QObject* parent = nullptr);
    ~BatteryMonitor() override;

    // Charge as a fraction of the maximum capacity (1.0 until a source reports one).
    double level() const { return level_; }
    bool isCharging() const { return isCharging_; }
    // The source runs on external (AC) power.
    bool isPluggedIn() const { return isPluggedIn_; }
    // A power source could be read at the last refresh.
    bool isPresent() const { return isPresent_; }

    // Refreshes once, then follows the system's change notification and the 30 s timer. Called once.
    void start();
    // Stops following; the published values keep their last state.
    void stop();
    void refresh();

Q_SIGNALS:
    void levelChanged(double level);
    void isChargingChanged(bool isCharging);
    void isPluggedInChanged(bool isPluggedIn);
    void isPresentChanged(bool isPresent);

private:
    void setLevel(double level);
    void setIsCharging(bool charging);
    void setIsPluggedIn(bool pluggedIn);
    void setIsPresent(bool present);

    double level_ = 1.0;
    bool isCharging_ = false;
    bool isPluggedIn_ = false;
    bool isPresent_ = true;
    QMetaObject::Connection sourceNotification_;
    RepeatingTimer timer_;
};

} // namespace quorvel
