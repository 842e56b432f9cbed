#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::platform {

// The raw values are the ones the program publishes and compares.
enum class EventAuthorizationStatus {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    fullAccess = 3,
    writeOnly = 4,
};

struct EventCalendar {
    QString identifier;
    QString title;
    std::optional<QColor> color; // absent when the calendar has no colour of its own

    bool operator==(const EventCalendar&) const = default;
};

struct CalendarEvent {
    std::optional<QString> eventIdentifier; // absent when the store gives none
    std::optional<QString> title;           // absent when the event has none
    QDateTime startDate;
    QDateTime endDate;
    bool isAllDay = false;
    std::optional<EventCalendar> calendar;  // absent when the event belongs to no calendar

    bool operator==(const CalendarEvent&) const = default;
};

// Events that overlap the span from `start` to `end`, across all calendars.
struct EventPredicate {
    QDateTime start;
    QDateTime end;

    bool operator==(const EventPredicate&) const = default;
};

// The answer to an access request; `error` comes with some answers and says why.
using EventAccessCompletion = std::function<void(bool granted, const std::optional<QString>& error)>;

// The user's calendars. `storeChanged` is emitted on the main thread whenever events or calendars
// change by any means. A backend over local iCalendar files needs no permission and reports full
// access; it parses the files off the main thread and emits after a file watcher saw a change.
class CalendarStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual EventAuthorizationStatus authorizationStatus() const = 0;
    // Asks the user when the status is not determined, else answers from the status without asking. The completion runs
    // once, always after the call has returned, on any thread.
    virtual void requestFullAccessToEvents(EventAccessCompletion completion) = 0;
    // Every matching event in the store's own order; none without full access. Callable from any
    // thread (fetches run off the main thread), so a backend guards its data.
    virtual QList<CalendarEvent> events(const EventPredicate& predicate) const = 0;

Q_SIGNALS:
    void storeChanged();
};

} // namespace quorvel::platform
