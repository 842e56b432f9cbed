#include "platform/linux/ICalendarReader.h"

#include <libical/ical.h>

#include <QSet>
#include <QString>

#include <memory>
#include <mutex>

namespace quorvel::platform::linux_backend {

namespace {

constexpr qint64 secondsPerDay = 86'400;

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ComponentPointer = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Dates and floating times mean the same wall-clock time wherever the user is.
bool isLocalTime(const icaltimetype& time)
{
    return time.is_date || (time.zone == nullptr && !icaltime_is_utc(time));
}

// libical computes spans of local times as if they were UTC; this reads such an instant back as
// the wall-clock time it stands for.
QDateTime toDateTime(time_t seconds, bool local)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds), Qt::UTC);
    if (local)
        return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
    return utc.toLocalTime();
}

// The same instant measured the way libical measures spans, for comparing with recurrence ids.
time_t spanSeconds(const icaltimetype& time)
{
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

QList<icalcomponent*> children(icalcomponent* parent, icalcomponent_kind kind)
{
    QList<icalcomponent*> found;
    for (icalcomponent* child = icalcomponent_get_first_component(parent, kind); child;
         child = icalcomponent_get_next_component(parent, kind))
        found.append(child);
    return found;
}

QList<icalcomponent*> eventsOf(icalcomponent* root)
{
    switch (icalcomponent_isa(root)) {
    case ICAL_VEVENT_COMPONENT:
        return {root};
    case ICAL_VCALENDAR_COMPONENT:
        return children(root, ICAL_VEVENT_COMPONENT);
    case ICAL_XROOT_COMPONENT: {
        QList<icalcomponent*> events;
        for (icalcomponent* calendar : children(root, ICAL_VCALENDAR_COMPONENT))
            events += children(calendar, ICAL_VEVENT_COMPONENT);
        return events;
    }
    default:
        return {};
    }
}

QString uidOf(icalcomponent* event)
{
    const char* uid = icalcomponent_get_uid(event);
    return uid ? QString::fromUtf8(uid) : QString();
}

bool hasRecurrenceId(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY) != nullptr;
}

// Occurrences that a separate component replaces, by event and original start.
QSet<QString> overriddenOccurrences(const QList<icalcomponent*>& events)
{
    QSet<QString> keys;
    for (icalcomponent* event : events) {
        if (hasRecurrenceId(event))
            keys.insert(uidOf(event) + QLatin1Char('@')
                        + QString::number(static_cast<qint64>(spanSeconds(icalcomponent_get_recurrenceid(event)))));
    }
    return keys;
}

struct Expansion {
    icalcomponent* event;
    bool local;
    bool allDay;
    int days; // an all-day event's length in days
    QString uid;
    const QSet<QString>* overridden;
    const std::optional<EventCalendar>* calendar;
    QDateTime from;
    QDateTime to;
    QList<CalendarEvent>* out;
};

void addOccurrence(icalcomponent*, struct icaltime_span* span, void* data)
{
    const Expansion& expansion = *static_cast<Expansion*>(data);
    if (!hasRecurrenceId(expansion.event)
        && expansion.overridden->contains(expansion.uid + QLatin1Char('@') + QString::number(static_cast<qint64>(span->start))))
        return;
    CalendarEvent occurrence;
    if (!expansion.uid.isEmpty())
        occurrence.eventIdentifier = expansion.uid;
    if (const char* summary = icalcomponent_get_summary(expansion.event))
        occurrence.title = QString::fromUtf8(summary);
    occurrence.startDate = toDateTime(span->start, expansion.local);
    // libical ends date spans at the last second of a day; an all-day event ends at the next midnight.
    if (expansion.allDay)
        occurrence.endDate = occurrence.startDate.addDays(expansion.days);
    else
        occurrence.endDate = toDateTime(qMax(span->end, span->start), expansion.local);
    occurrence.isAllDay = expansion.allDay;
    occurrence.calendar = *expansion.calendar;
    // Overlap test on the real instants: libical's own window is off by the local offset for
    // floating times, so it is asked for a wider one.
    const bool overlaps = occurrence.startDate < expansion.to
        && (occurrence.endDate > expansion.from || (occurrence.endDate == occurrence.startDate && occurrence.startDate >= expansion.from));
    if (overlaps)
        expansion.out->append(occurrence);
}

// Days from the start date to DTEND (or by DURATION), at least one: a date alone is that one day.
int allDayLength(icalcomponent* event, const icaltimetype& start)
{
    if (!start.is_date)
        return 0;
    const icaltimetype end = icalcomponent_get_dtend(event);
    if (icaltime_is_null_time(end))
        return 1;
    const qint64 days = QDate(start.year, start.month, start.day).daysTo(QDate(end.year, end.month, end.day));
    return static_cast<int>(qMax<qint64>(1, days));
}

void expand(icalcomponent* event, const QSet<QString>& overridden, const QDateTime& from, const QDateTime& to,
            const std::optional<EventCalendar>& calendar, QList<CalendarEvent>* out)
{
    if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED)
        return;
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start))
        return;
    Expansion expansion{event, isLocalTime(start), static_cast<bool>(start.is_date), allDayLength(event, start), uidOf(event),
                        &overridden, &calendar, from, to, out};
    const time_t windowStart = static_cast<time_t>(from.toSecsSinceEpoch() - secondsPerDay);
    const time_t windowEnd = static_cast<time_t>(to.toSecsSinceEpoch() + secondsPerDay);
    icalcomponent_foreach_recurrence(event, icaltime_from_timet_with_zone(windowStart, 0, icaltimezone_get_utc_timezone()),
                                     icaltime_from_timet_with_zone(windowEnd, 0, icaltimezone_get_utc_timezone()),
                                     addOccurrence, &expansion);
}

} // namespace

std::optional<QList<CalendarEvent>> ICalendarReader::read(const QByteArray& text, const QDateTime& from, const QDateTime& to,
                                                          const std::optional<EventCalendar>& calendar)
{
    static std::once_flag quiet;
    // A malformed file is an ordinary outcome here, never a reason to abort.
    std::call_once(quiet, [] { icalerror_set_errors_are_fatal(0); });
    if (!text.contains("BEGIN:"))
        return std::nullopt;
    ComponentPointer root(icalparser_parse_string(text.constData()));
    icalerror_clear_errno();
    if (!root)
        return std::nullopt;
    const QList<icalcomponent*> events = eventsOf(root.get());
    if (events.isEmpty() && icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT
        && icalcomponent_isa(root.get()) != ICAL_XROOT_COMPONENT)
        return std::nullopt;
    const QSet<QString> overridden = overriddenOccurrences(events);
    QList<CalendarEvent> occurrences;
    for (icalcomponent* event : events)
        expand(event, overridden, from, to, calendar, &occurrences);
    return occurrences;
}

} // namespace quorvel::platform::linux_backend
