/*
 * Turns a catalog entry into a ready LiveActivity by looking up a fixed table and copying the
 * row's kind, rank, duration, size and tint next to the caller's symbol, title and trailing value.
 * Lookups by entry go through row(), so a number changed in the table reaches every producer that
 * uses make(). makeCountdown() takes the same path and then replaces the size, the one field that
 * depends on the clock text.
 */
#include "notch/ActivityCatalog.h"

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

using Size = PanelState::ActivitySize;
using Entry = ActivityCatalog::Entry;
using Tint = ActivityCatalog::Tint;

// LiveActivity::isResident() tests for infinity, so this duration alone is what makes an activity
// resident.
constexpr double resident = std::numeric_limits<double>::infinity();

// The platform's system green and orange.
const QColor systemGreen(0x34, 0xC7, 0x59);
const QColor systemOrange(0xFF, 0x95, 0x00);

} // namespace

const QList<ActivityCatalog::Row>& ActivityCatalog::rows()
{
    // Built on the first call and kept until the process ends, so references handed out by row()
    // stay valid. LiveActivityCenter drops a lower rank only when the kinds differ: a mount (30)
    // cannot displace a finished countdown (60), but it does replace an eject (60), whose kind it
    // shares.
    static const QList<Row> table{
        {Entry::volumeReadout, QStringLiteral("system.hud"), 100, 1.5, Size::wide, Tint::white},
        {Entry::brightnessReadout, QStringLiteral("system.hud"), 100, 1.5, Size::wide, Tint::white},
        {Entry::chargerPlugged, QStringLiteral("system.power"), 60, 2.0, Size::regular, Tint::green},
        {Entry::audioOutputChanged, QStringLiteral("system.audioOutput"), 30, 2.2, Size::wide, Tint::white},
        {Entry::driveMounted, QStringLiteral("system.volume"), 30, 2.2, Size::wide, Tint::white},
        {Entry::driveEjected, QStringLiteral("system.volume"), 60, 2.2, Size::wide, Tint::green},
        {Entry::countdownFinished, QStringLiteral("timer.done"), 60, 6.0, Size::regular, Tint::orange},
        {Entry::countdownRunning, QStringLiteral("timer.running"), 30, resident, Size::regular, Tint::white},
    };
    return table;
}

const ActivityCatalog::Row& ActivityCatalog::row(Entry entry)
{
    const QList<Row>& table = rows();
    const auto found = std::find_if(table.begin(), table.end(), [entry](const Row& r) { return r.entry == entry; });
    // A new Entry needs its row here too: the assert vanishes in release builds, and the next line
    // dereferences the result.
    Q_ASSERT(found != table.end());
    return *found;
}

QString ActivityCatalog::kind(Entry entry)
{
    return row(entry).kind;
}

QColor ActivityCatalog::color(Tint tint)
{
    switch (tint) {
    case Tint::white:
        return QColor(Qt::white);
    case Tint::green:
        return systemGreen;
    case Tint::orange:
        return systemOrange;
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn about
    // a Tint that has no case.
    return QColor(Qt::white);
}

LiveActivity ActivityCatalog::make(Entry entry, const QString& symbol, const std::optional<QString>& title,
                                   const LiveActivity::Trailing& trailing)
{
    const Row& r = row(entry);
    // Each construction draws a new id, so two calls with equal arguments still give activities
    // that expire separately.
    LiveActivity activity;
    activity.kind = r.kind;
    activity.symbol = symbol;
    activity.tint = color(r.tint);
    activity.title = title;
    activity.trailing = trailing;
    activity.size = r.size;
    activity.duration = r.duration;
    activity.priority = r.priority;
    return activity;
}

LiveActivity ActivityCatalog::makeCountdown(const QString& clockText, const QString& symbol,
                                            const LiveActivity::Trailing& trailing)
{
    LiveActivity activity = make(Entry::countdownRunning, symbol, std::nullopt, trailing);
    activity.size = countdownSize(clockText);
    return activity;
}

PanelState::ActivitySize ActivityCatalog::countdownSize(const QString& clockText)
{
    // Counts characters: "59:59" has 5 and stays regular, "1:00:00" has 7 and is wide.
    return clockText.size() < countdownWideClockLength ? Size::regular : Size::wide;
}

} // namespace quorvel
