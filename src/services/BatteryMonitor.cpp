/*
 * Copies the state of one power source into four published values. A refresh, whether run by
 * start, the timer or a system notification, fetches the source's description, and small readers
 * check the type of each entry before using it. A missing or wrongly typed entry keeps the old
 * charge level but turns the matching flag, charging or plugged in, off. Without a description
 * only the presence flag is set.
 */
#include "services/BatteryMonitor.h"

#include "foundation/MainQueue.h"
#include "platform/Platform.h"
#include "platform/PowerSources.h"

#include <QMetaType>

#include <optional>

namespace quorvel {

namespace {

std::optional<platform::PowerSourceDescription> firstSourceDescription()
{
    const platform::PowerSources& sources = platform::get<platform::PowerSources>();
    const QStringList names = sources.powerSourcesList();
    if (names.isEmpty())
        return std::nullopt;
    return sources.powerSourceDescription(names.first());
}

bool holds(const QVariant& value, QMetaType::Type type)
{
    // QVariant's own conversions would turn text into numbers and a missing entry into 0 or false;
    // comparing the exact type keeps those apart from real readings.
    return value.metaType().id() == type;
}

// current ÷ maximum when both are integers and the maximum is positive.
std::optional<double> chargeFraction(const platform::PowerSourceDescription& description)
{
    const QVariant current = description.value(platform::powerSourceKey::currentCapacity);
    const QVariant maximum = description.value(platform::powerSourceKey::maxCapacity);
    if (!holds(current, QMetaType::Int) || !holds(maximum, QMetaType::Int) || maximum.toInt() <= 0)
        return std::nullopt;
    // Converted before dividing, because integer division would cut 3900 of 5200 to 0 instead of
    // 0.75.
    return double(current.toInt()) / double(maximum.toInt());
}

bool runsOnAcPower(const platform::PowerSourceDescription& description)
{
    const QVariant state = description.value(platform::powerSourceKey::powerSourceState);
    return holds(state, QMetaType::QString) && state.toString() == platform::powerSourceState::acPower;
}

bool reportsCharging(const platform::PowerSourceDescription& description)
{
    const QVariant charging = description.value(platform::powerSourceKey::isCharging);
    return holds(charging, QMetaType::Bool) && charging.toBool();
}

} // namespace

BatteryMonitor::BatteryMonitor(QObject* parent) : QObject(parent) {}

BatteryMonitor::~BatteryMonitor()
{
    stop();
}

void BatteryMonitor::start()
{
    refresh();
    // A second start would overwrite this handle, and stop could then no longer disconnect the
    // first connection.
    sourceNotification_ = connect(&platform::get<platform::PowerSources>(), &platform::PowerSources::powerSourcesChanged,
                                  this, [this] { mainQueue::async(this, [this] { refresh(); }); });
    timer_ = RepeatingTimer::every(refreshIntervalSeconds, this, [this] { refresh(); });
}

void BatteryMonitor::stop()
{
    // Disconnecting a handle that was never connected does nothing, so the destructor may come
    // here without a start.
    disconnect(sourceNotification_);
    timer_.stop();
}

void BatteryMonitor::refresh()
{
    const std::optional<platform::PowerSourceDescription> description = firstSourceDescription();
    if (!description) {
        // The level and both flags keep their last values, so they can be stale while isPresent is
        // false.
        setIsPresent(false);
        return;
    }
    setIsPresent(true);
    if (const std::optional<double> fraction = chargeFraction(*description))
        setLevel(*fraction);
    setIsPluggedIn(runsOnAcPower(*description));
    setIsCharging(reportsCharging(*description));
}

// Each setter publishes also when the value is unchanged: a refresh republishes everything it read.
void BatteryMonitor::setLevel(double level)
{
    level_ = level;
    Q_EMIT levelChanged(level_);
}

void BatteryMonitor::setIsCharging(bool charging)
{
    isCharging_ = charging;
    Q_EMIT isChargingChanged(isCharging_);
}

void BatteryMonitor::setIsPluggedIn(bool pluggedIn)
{
    isPluggedIn_ = pluggedIn;
    Q_EMIT isPluggedInChanged(isPluggedIn_);
}

void BatteryMonitor::setIsPresent(bool present)
{
    isPresent_ = present;
    Q_EMIT isPresentChanged(isPresent_);
}

} // namespace quorvel
