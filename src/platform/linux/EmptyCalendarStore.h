#pragma once

#include "platform/CalendarStore.h"

namespace quorvel::platform::linux_backend {

// A store with full access and no calendars. Local calendar files need no permission, so access is
// granted here as it will be once they are read, and the calendar shows an empty agenda instead of
// asking for an access that no one could grant. Stands in until the desktop's iCalendar files are read.
class EmptyCalendarStore final : public CalendarStore {
public:
    EventAuthorizationStatus authorizationStatus() const override { return EventAuthorizationStatus::fullAccess; }
    void requestFullAccessToEvents(EventAccessCompletion completion) override;
    QList<CalendarEvent> events(const EventPredicate&) const override { return {}; }
};

} // namespace quorvel::platform::linux_backend
