#pragma once

#include "platform/PowerSources.h"

#include <QHash>
#include <QString>

#include <memory>

struct udev;
struct udev_monitor;
class QSocketNotifier;

namespace quorvel::platform::linux_backend {

// The batteries under /sys/class/power_supply (or another root with the same layout, for tests).
//
// Listed: every supply of type "Battery" that is present and powers the machine (a mouse's or a
// headset's battery, scope "Device", is not one of the machine's sources), in name order.
// Described from its files:
// - "Current Capacity" / "Max Capacity": energy_now / energy_full in mWh, else charge_now /
//   charge_full in mAh, else capacity / 100; the current value never exceeds the maximum (worn
//   batteries report more than their full charge);
// - "Power Source State": "AC Power" while any mains or USB supply is online; on a machine without
//   such a supply, while the battery is not discharging;
// - "Is Charging": the battery's status is "Charging";
// - "Time to Empty" / "Time to Full Charge" in minutes, where the driver reports them.
//
// Changes come from udev's power_supply events through a socket notifier on the main thread; the
// files are never polled. Without udev (a container, no netlink), the sources still read right and
// only the notification is missing. A supply's type and scope do not change while it exists, so
// they are read once and kept until udev reports a change or the supply leaves the listing; a
// read reads only the values that move. Main thread only.
class SysfsPowerSources final : public PowerSources {
    Q_OBJECT
public:
    static inline const QString defaultRoot = QStringLiteral("/sys/class/power_supply");

    explicit SysfsPowerSources(QString root = defaultRoot, QObject* parent = nullptr);
    ~SysfsPowerSources() override;

    QStringList powerSourcesList() const override;
    std::optional<PowerSourceDescription> powerSourceDescription(const QString& source) const override;

    // Whether udev's change monitor is listening.
    bool isMonitoring() const;
    // What a udev power_supply event does: tells listeners that the sources changed.
    void announceChange();

private:
    void startMonitor();
    void receiveEvents();
    struct SupplyKind {
        std::optional<QString> type;
        std::optional<QString> scope;
    };
    const SupplyKind& kindOf(const QString& name) const;
    QString supplyPath(const QString& name) const;
    bool isMachineBattery(const QString& name) const;
    bool isOnExternalPower(const QString& battery) const;

    QString root_;
    mutable QHash<QString, SupplyKind> kinds_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quorvel::platform::linux_backend
