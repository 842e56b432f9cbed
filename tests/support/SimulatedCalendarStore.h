#pragma once

#include "foundation/Scheduler.h"
#include "platform/CalendarStore.h"

#include <QList>

namespace quorvel::test {

// A calendar store the test fills with events and whose access prompt it answers. Answers to access
// requests arrive through the background pool (drainBackground), as the system's come on any thread.
class SimulatedCalendarStore final : public platform::CalendarStore {
public:
    platform::EventAuthorizationStatus authorizationStatus() const override { return status; }

    void requestFullAccessToEvents(platform::EventAccessCompletion completion) override
    {
        ++accessRequests;
        if (status != platform::EventAuthorizationStatus::notDetermined) {
            complete(std::move(completion), status == platform::EventAuthorizationStatus::fullAccess);
        } else if (userAnswer) {
            decide(*userAnswer);
            complete(std::move(completion), *userAnswer);
        } else {
            pending_.append(std::move(completion));
        }
    }

    QList<platform::CalendarEvent> events(const platform::EventPredicate& predicate) const override
    {
        askedPredicates.append(predicate);
        if (status != platform::EventAuthorizationStatus::fullAccess)
            return {};
        QList<platform::CalendarEvent> matching;
        for (const platform::CalendarEvent& event : storedEvents) {
            if (overlaps(event, predicate))
                matching.append(event);
        }
        return matching;
    }

    // The user answering the prompts that are still open.
    void answerPendingRequests(bool granted)
    {
        decide(granted);
        for (auto& completion : pending_)
            complete(std::move(completion), granted);
        pending_.clear();
    }

    // Replaces the events and announces the change, as an edit in another program would.
    void setEvents(const QList<platform::CalendarEvent>& events)
    {
        storedEvents = events;
        Q_EMIT storeChanged();
    }

    int pendingRequestCount() const { return int(pending_.size()); }

    platform::EventAuthorizationStatus status = platform::EventAuthorizationStatus::notDetermined;
    std::optional<bool> userAnswer; // how the user answers a prompt; absent: it stays open
    QList<platform::CalendarEvent> storedEvents;
    int accessRequests = 0;
    mutable QList<platform::EventPredicate> askedPredicates;

private:
    static bool overlaps(const platform::CalendarEvent& event, const platform::EventPredicate& predicate)
    {
        return event.startDate < predicate.end && (event.endDate > predicate.start || event.startDate >= predicate.start);
    }

    void decide(bool granted)
    {
        status = granted ? platform::EventAuthorizationStatus::fullAccess : platform::EventAuthorizationStatus::denied;
    }

    static void complete(platform::EventAccessCompletion completion, bool granted)
    {
        Scheduler::current().runInBackground(QString(), [completion = std::move(completion), granted] { completion(granted, std::nullopt); });
    }

    QList<platform::EventAccessCompletion> pending_;
};

} // namespace quorvel::test
