/*
 * Turns the gap between two moments into a phrase with one number and one unit, taking the first
 * unit that fits from a table.
 */
#include "settings/RelativeDateFormatter.h"

#include <array>
#include <cstdlib>

namespace quorvel {

namespace {
struct Unit {
    qint64 seconds;
    const char* singular;
    const char* plural;
};

constexpr qint64 kDay = 86400;
// Must stay sorted from largest to smallest, because the search stops at the first unit that fits.
constexpr std::array<Unit, 7> kUnits{{
    {365 * kDay, "year", "years"},
    {30 * kDay, "month", "months"},
    {7 * kDay, "week", "weeks"},
    {kDay, "day", "days"},
    {3600, "hour", "hours"},
    {60, "minute", "minutes"},
    {1, "second", "seconds"},
}};
} // namespace

QString RelativeDateFormatter::fullUnits(const QDateTime& date, const QDateTime& relativeTo)
{
    const qint64 difference = relativeTo.secsTo(date);
    const qint64 magnitude = std::llabs(difference);
    // Seconds are the fallback for a gap of 0, which reaches no unit in the table.
    const Unit* unit = &kUnits.back();
    for (const Unit& candidate : kUnits) {
        if (magnitude >= candidate.seconds) {
            unit = &candidate;
            break;
        }
    }
    // A gap of 13 days is 1123200 s and a week is 604800 s, so the count is 1 and the other 6 days
    // are dropped.
    const qint64 count = magnitude / unit->seconds;
    const QString amount =
        QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? unit->singular : unit->plural));
    return difference > 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
}

} // namespace quorvel
