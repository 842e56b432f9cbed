#pragma once

#include "platform/CalendarStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <optional>

namespace quorvel::platform::linux_backend {

// Reads the events of one iCalendar text (RFC 5545) with libical: recurring events are expanded,
// moved or cancelled occurrences honoured, times in a named zone, in UTC or floating (local) read as
// such, and all-day events span whole local days.
class ICalendarReader {
public:
    // The occurrences overlapping `from` to `to`, each tagged with `calendar`; absent when the text is
    // not iCalendar at all. Events that cannot be read (no start) are left out; the others stay.
    static std::optional<QList<CalendarEvent>> read(const QByteArray& text, const QDateTime& from, const QDateTime& to,
                                                    const std::optional<EventCalendar>& calendar);
};

} // namespace quorvel::platform::linux_backend
