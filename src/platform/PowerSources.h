#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorvel::platform {

// A power source's description: text keys to values, each of the type its key names; a key may be
// missing, and a value may be of another type when a source reports it oddly.
using PowerSourceDescription = QVariantMap;

namespace powerSourceKey {
inline const QString currentCapacity = QStringLiteral("Current Capacity"); // int
inline const QString maxCapacity = QStringLiteral("Max Capacity");         // int
inline const QString powerSourceState = QStringLiteral("Power Source State"); // text, powerSourceState::
inline const QString isCharging = QStringLiteral("Is Charging");           // bool
inline const QString timeToEmpty = QStringLiteral("Time to Empty");             // int, minutes; only when estimated
inline const QString timeToFullCharge = QStringLiteral("Time to Full Charge");  // int, minutes; only when estimated
} // namespace powerSourceKey

namespace powerSourceState {
inline const QString acPower = QStringLiteral("AC Power");
inline const QString batteryPower = QStringLiteral("Battery Power");
} // namespace powerSourceState

// The machine's power sources (batteries, UPS). `powerSourcesChanged` is emitted on the main thread
// when a source appears, goes, or changes its charge or state. A sysfs backend lists the batteries of
// /sys/class/power_supply and reads the charger's "online" file for the state; it emits on udev's
// power_supply events only, never by polling.
class PowerSources : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Source names in the system's order ("BAT0"); empty when there are none or none can be read.
    virtual QStringList powerSourcesList() const = 0;
    // Absent when the source is gone or cannot be read.
    virtual std::optional<PowerSourceDescription> powerSourceDescription(const QString& source) const = 0;

Q_SIGNALS:
    void powerSourcesChanged();
};

} // namespace quorvel::platform
