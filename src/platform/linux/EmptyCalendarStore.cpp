/*
 * Grants calendar access without asking anyone, posting the completion to the main queue instead
 * of calling it directly.
 */
#include "platform/linux/EmptyCalendarStore.h"

#include "foundation/MainQueue.h"

namespace quorvel::platform::linux_backend {

void EmptyCalendarStore::requestFullAccessToEvents(EventAccessCompletion completion)
{
    mainQueue::async(this, [completion = std::move(completion)] { completion(true, std::nullopt); });
}

} // namespace quorvel::platform::linux_backend
