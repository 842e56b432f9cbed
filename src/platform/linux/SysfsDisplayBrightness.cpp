/*
 * Picks one backlight folder at construction, then answers brightness reads from its sysfs files
 * and sends writes to logind over D-Bus. The functions handed out by openBacklightLibrary capture
 * the object itself, so they must not be called after it is gone. Reads and writes meet in the
 * shared Pending state: a write stores its level there, reads return that level while replies are
 * outstanding, and the last reply clears it.
 */
#include "platform/linux/SysfsDisplayBrightness.h"

#include "foundation/UnitInterval.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

namespace quorvel::platform::linux_backend {

namespace {

// A sysfs number is a few digits; anything longer is not one.
constexpr qint64 kLongestNumber = 32;

// Lower ranks win. An unreadable or unfamiliar type ranks with the raw ones, so such a backlight
// can still be chosen.
int typeRank(const QString& type)
{
    if (type == QLatin1String("firmware"))
        return 0;
    if (type == QLatin1String("platform"))
        return 1;
    return 2;
}

// A file that cannot be opened gives an empty string, which readNumber rejects just as it rejects
// malformed text.
QString readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(kLongestNumber)).trimmed();
}

} // namespace

// The level on its way to logind, shared with the replies so that a late one finds it, or nothing.
struct SysfsDisplayBrightness::Pending {
    // Holds the newest level sent; empty means that reads go to the files.
    std::optional<float> level;
    int calls = 0;
};

SysfsDisplayBrightness::SysfsDisplayBrightness(const QString& root, QDBusConnection bus)
    : SysfsDisplayBrightness(root)
{
    useBus(std::move(bus));
}

SysfsDisplayBrightness::SysfsDisplayBrightness(const QString& root)
    : root_(root)
    , pending_(std::make_shared<Pending>())
{
    const QStringList names = QDir(root_).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    // One worse than the worst rank, so the first usable folder is taken. The strict comparison
    // then keeps the earlier name on a tie: with ranks 2, 0, 0 in name order, the second folder
    // wins.
    int bestRank = 3;
    for (const QString& name : names) {
        const std::optional<int> maximum = readNumber(root_ + "/" + name + "/max_brightness");
        if (!maximum || *maximum <= 0)
            continue;
        const int rank = typeRank(readSmallFile(root_ + "/" + name + "/type"));
        if (rank < bestRank) {
            bestRank = rank;
            device_ = name;
        }
    }
}

SysfsDisplayBrightness::~SysfsDisplayBrightness() = default;

std::optional<BacklightFunctions> SysfsDisplayBrightness::openBacklightLibrary()
{
    if (!hasBacklight())
        return std::nullopt;
    return BacklightFunctions{
        [this](DisplayID, float& level) { return read(level); },
        [this](DisplayID, float level) { return write(level); },
    };
}

std::optional<int> SysfsDisplayBrightness::readNumber(const QString& file) const
{
    bool ok = false;
    const int value = readSmallFile(file).toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

qint32 SysfsDisplayBrightness::read(float& level) const
{
    if (pending_->level) {
        level = *pending_->level;
        return 0;
    }
    const QString folder = root_ + "/" + device_;
    const std::optional<int> maximum = readNumber(folder + "/max_brightness");
    const std::optional<int> current = readNumber(folder + "/brightness");
    if (!maximum || *maximum <= 0 || !current)
        return unreadable;
    // For example, 300 of 1200 reads as 0.25.
    level = clampToUnit(float(*current) / float(*maximum));
    return 0;
}

qint32 SysfsDisplayBrightness::write(float level)
{
    const std::optional<int> maximum = readNumber(root_ + "/" + device_ + "/max_brightness");
    if (!maximum || *maximum <= 0)
        return unreadable;
    if (!bus_.isConnected())
        return noBus;
    level = clampToUnit(level);
    // Rounded to the nearest step: 0.5 of 255 is 127.5 and is sent as 128.
    const auto raw = quint32(std::lround(double(level) * *maximum));
    QDBusMessage call = QDBusMessage::createMethodCall(logindService, sessionPath, sessionInterface, QStringLiteral("SetBrightness"));
    call << QStringLiteral("backlight") << device_ << raw;
    // Writes may overlap. After 0.4 and then 0.6, calls is 2 and level 0.6; the first reply lowers
    // the count to 1 and keeps 0.6, the second clears it.
    pending_->level = level;
    ++pending_->calls;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    // The watcher has no parent and may outlive this object, so it holds the state weakly.
    const std::weak_ptr<Pending> pending = pending_;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [pending](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const std::shared_ptr<Pending> state = pending.lock();
        // After the last reply the file says what logind made of it, a refusal included.
        if (state && --state->calls == 0)
            state->level.reset();
    });
    return 0;
}

} // namespace quorvel::platform::linux_backend
