/*
 * Reads batteries and chargers from sysfs and turns udev events into a change signal. Listing and
 * describing both pass through kindOf, which caches each supply's type and scope, while presence,
 * charge and status are read afresh. An event runs from the socket notifier through receiveEvents
 * to announceChange, which empties the cache before it emits, so a listener that queries from the
 * signal sees new kinds. Monitoring is optional: queries do not depend on it.
 */
#include "platform/linux/SysfsPowerSources.h"

#include <QFile>
#include <QSocketNotifier>

#include <dirent.h>
#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace quorvel::platform::linux_backend {

namespace {

// Sysfs attributes are one short line; anything longer is not a value we know.
constexpr size_t maxAttributeBytes = 256;

// Plain system calls, one open, read and close: QFile's stat calls and buffers made up most of a scan.
// A file that opens but cannot be read reads as empty.
std::optional<QString> readAttribute(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char bytes[maxAttributeBytes];
    ssize_t length;
    // A read interrupted by a signal is tried again. Any other failure leaves length negative,
    // which is raised to 0 below and gives an empty string, not nullopt.
    do {
        length = ::read(fd, bytes, sizeof bytes);
    } while (length < 0 && errno == EINTR);
    ::close(fd);
    return QString::fromLatin1(bytes, std::max<ssize_t>(length, 0)).trimmed();
}

// The root's entries in name order (each supply is a link to its device), hidden ones left out.
QStringList supplyNames(const QString& root)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(root).constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    // readdir promises no order, so the sort is what keeps the listing stable.
    names.sort();
    return names;
}

// Empty or non-numeric text gives nullopt, so callers treat it like a missing file.
std::optional<qint64> readNumber(const QString& path)
{
    const std::optional<QString> text = readAttribute(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The unit depends on which files supplied the values, so only the ratio of the two can be
// compared between batteries.
struct Capacity {
    int current;
    int maximum;
};

// A now/full pair in micro-units, scaled to milli-units so that large batteries fit an int.
std::optional<Capacity> capacityPair(const QString& supply, const QString& nowFile, const QString& fullFile)
{
    const std::optional<qint64> now = readNumber(supply + nowFile);
    const std::optional<qint64> full = readNumber(supply + fullFile);
    if (!now || !full || *full <= 0 || *now < 0)
        return std::nullopt;
    // The lower bound of 1 keeps a tiny full value from becoming a zero maximum. With full
    // 50000000 and now 51200000, the maximum is 50000 and the current value is cut from 51200 to
    // 50000.
    const qint64 maximum = std::clamp<qint64>(*full / 1000, 1, std::numeric_limits<int>::max());
    const qint64 current = std::min(*now / 1000, maximum);
    return Capacity{int(current), int(maximum)};
}

// The two values come from the same pair: energy_now without a usable energy_full is passed over,
// and the charge files are tried next. The percentage is the last resort, held to 0..100.
std::optional<Capacity> readCapacity(const QString& supply)
{
    if (auto energy = capacityPair(supply, QStringLiteral("/energy_now"), QStringLiteral("/energy_full")))
        return energy;
    if (auto charge = capacityPair(supply, QStringLiteral("/charge_now"), QStringLiteral("/charge_full")))
        return charge;
    if (const std::optional<qint64> percent = readNumber(supply + QStringLiteral("/capacity")))
        return Capacity{int(std::clamp<qint64>(*percent, 0, 100)), 100};
    return std::nullopt;
}

// Seconds in the file, as whole minutes; drivers write 0 or nothing when they have no estimate.
std::optional<int> readMinutes(const QString& path)
{
    const std::optional<qint64> seconds = readNumber(path);
    if (!seconds || *seconds <= 0)
        return std::nullopt;
    // Division rounds down: 5400 seconds give 90 minutes, and 59 seconds give 0, which is still
    // reported as an estimate.
    return int(std::min<qint64>(*seconds / 60, std::numeric_limits<int>::max()));
}

} // namespace

SysfsPowerSources::SysfsPowerSources(QString root, QObject* parent) : PowerSources(parent), root_(std::move(root))
{
    startMonitor();
}

SysfsPowerSources::~SysfsPowerSources()
{
    // The notifier watches a descriptor that belongs to the monitor, so it goes first, before the
    // monitor's release can close that descriptor.
    notifier_.reset();
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

QStringList SysfsPowerSources::powerSourcesList() const
{
    QStringList batteries;
    const QStringList names = supplyNames(root_);
    // Forgetting names that left the listing means that a supply returning under an old name has
    // its type and scope read again, even when no udev event arrives.
    kinds_.removeIf([&](const auto& kind) { return !names.contains(kind.key()); });
    for (const QString& name : names) {
        if (isMachineBattery(name))
            batteries.append(name);
    }
    return batteries;
}

std::optional<PowerSourceDescription> SysfsPowerSources::powerSourceDescription(const QString& source) const
{
    // The name becomes part of a path: a slash would lead into another folder, and an empty name
    // would mean the root itself. The battery check is repeated because the supply may have gone
    // since it was listed.
    if (source.isEmpty() || source.contains(QLatin1Char('/')) || !isMachineBattery(source))
        return std::nullopt;
    const QString supply = supplyPath(source);
    PowerSourceDescription description;
    // When no capacity can be read, both keys are left out, so an unknown charge is not mistaken
    // for an empty battery.
    if (const std::optional<Capacity> capacity = readCapacity(supply)) {
        description.insert(powerSourceKey::currentCapacity, capacity->current);
        description.insert(powerSourceKey::maxCapacity, capacity->maximum);
    }
    description.insert(powerSourceKey::powerSourceState,
                       isOnExternalPower(source) ? powerSourceState::acPower : powerSourceState::batteryPower);
    // A missing status file compares unequal and so reads as not charging.
    description.insert(powerSourceKey::isCharging, readAttribute(supply + QStringLiteral("/status")) == QStringLiteral("Charging"));
    if (const std::optional<int> minutes = readMinutes(supply + QStringLiteral("/time_to_empty_now")))
        description.insert(powerSourceKey::timeToEmpty, *minutes);
    if (const std::optional<int> minutes = readMinutes(supply + QStringLiteral("/time_to_full_now")))
        description.insert(powerSourceKey::timeToFullCharge, *minutes);
    return description;
}

bool SysfsPowerSources::isMonitoring() const
{
    return notifier_ != nullptr;
}

void SysfsPowerSources::announceChange()
{
    kinds_.clear(); // a supply may have come or gone under a name seen before
    Q_EMIT powerSourcesChanged();
}

// Each failed step returns early and leaves what was already created in the members, where the
// destructor releases it.
void SysfsPowerSources::startMonitor()
{
    udev_ = udev_new();
    if (!udev_)
        return;
    // The "udev" source delivers events after the udev daemon has processed them, unlike the raw
    // "kernel" source.
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_)
        return;
    // The filter goes in before receiving starts, so that events of other subsystems do not wake
    // the program. The null device type matches any type.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "power_supply", nullptr) < 0
        || udev_monitor_enable_receiving(monitor_) < 0)
        return;
    const int fd = udev_monitor_get_fd(monitor_);
    if (fd < 0)
        return;
    // Created last, so a non-null notifier_ means that the whole setup succeeded; isMonitoring
    // relies on this.
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { receiveEvents(); });
}

// One announcement for however many events arrived together (a charger plug brings several).
void SysfsPowerSources::receiveEvents()
{
    bool received = false;
    // The queue is drained until no device is returned. The devices themselves are dropped unread,
    // since listeners query the files again.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
        udev_device_unref(device);
        received = true;
    }
    if (received)
        announceChange();
}

QString SysfsPowerSources::supplyPath(const QString& name) const
{
    return root_ + QLatin1Char('/') + name;
}

// The reference points into the hash, and a later insertion or removal may invalidate it, so
// callers finish with it before asking for another name. Missing files are cached too, as nullopt.
const SysfsPowerSources::SupplyKind& SysfsPowerSources::kindOf(const QString& name) const
{
    auto known = kinds_.find(name);
    if (known == kinds_.end()) {
        const QString supply = supplyPath(name);
        known = kinds_.insert(name, SupplyKind{readAttribute(supply + QStringLiteral("/type")),
                                               readAttribute(supply + QStringLiteral("/scope"))});
    }
    return *known;
}

bool SysfsPowerSources::isMachineBattery(const QString& name) const
{
    const SupplyKind& kind = kindOf(name);
    // Absent files count in the battery's favour: without a scope it belongs to the machine, and
    // without a present file it is taken as present. Presence is not cached, since it can change
    // while the supply stays listed.
    return kind.type == QStringLiteral("Battery") && kind.scope != QStringLiteral("Device")
           && readAttribute(supplyPath(name) + QStringLiteral("/present")) != QStringLiteral("0");
}

bool SysfsPowerSources::isOnExternalPower(const QString& battery) const
{
    // Tells a charger that is offline, which settles the answer as battery power, from no charger
    // at all, where the battery's own status decides.
    bool hasCharger = false;
    const QStringList names = supplyNames(root_);
    for (const QString& name : names) {
        const SupplyKind& kind = kindOf(name);
        if (kind.type != QStringLiteral("Mains") && kind.type != QStringLiteral("USB"))
            continue;
        if (kind.scope == QStringLiteral("Device"))
            continue;
        hasCharger = true;
        if (readAttribute(supplyPath(name) + QStringLiteral("/online")) == QStringLiteral("1"))
            return true;
    }
    if (hasCharger)
        return false;
    const std::optional<QString> status = readAttribute(supplyPath(battery) + QStringLiteral("/status"));
    // "Full" and "Not charging" count as external power as well as "Charging"; a status file that
    // cannot be opened counts as battery power.
    return status && *status != QStringLiteral("Discharging") && *status != QStringLiteral("Unknown");
}

} // namespace quorvel::platform::linux_backend
