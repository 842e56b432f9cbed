#pragma once

#include <QDateTime>
#include <QString>

namespace quorvel {

// Describes a moment relative to another in full words, in the largest whole unit that fits:
// "3 minutes ago", "1 day ago", "in 2 hours", "0 seconds ago". Units: years (365 days), months
// (30 days), weeks, days, hours, minutes, seconds; the count is truncated, never rounded up.
class RelativeDateFormatter {
public:
    static QString fullUnits(const QDateTime& date, const QDateTime& relativeTo);
};

} // namespace quorvel
