/*
 * Moves between off, starting and on around a power assertion whose creation is answered through a
 * callback. Toggle drives the changes, and started takes the answer and either keeps the assertion
 * or gives it back. The starting flag and the request number together decide whether an answer is
 * still wanted. An assertion ID of 0 means that none is held.
 */
#include "services/CaffeineController.h"

#include "foundation/Log.h"
#include "platform/Platform.h"

#include <QPointer>

namespace quorvel {

CaffeineController::CaffeineController(QObject* parent) : QObject(parent) {}

CaffeineController::~CaffeineController()
{
    release();
}

void CaffeineController::toggle()
{
    // There is no assertion to release yet; clearing the flag makes started give back one that is
    // granted later.
    if (starting_) {
        starting_ = false;
        return;
    }
    if (!isActive_) {
        start();
        return;
    }
    release();
    publish(false, std::nullopt);
}

void CaffeineController::start()
{
    release(); // at most one assertion at any time
    // Flag and number are set before the call, so even an answer given during it is recognised.
    starting_ = true;
    const quint64 request = ++request_;
    auto& assertions = platform::get<platform::PowerAssertions>();
    QPointer<CaffeineController> self(this);
    assertions.createAssertionWithName(
        platform::PowerAssertionType::preventUserIdleDisplaySleep, platform::PowerAssertionLevel::on, assertionName,
        [self, request, &assertions](const platform::PowerAssertionCreation& created) {
            if (self) {
                self->started(request, created);
            } else if (created.status == platform::powerStatus::success) {
                assertions.releaseAssertion(created.assertion); // nobody holds it any more
            }
        });
}

void CaffeineController::started(quint64 request, const platform::PowerAssertionCreation& created)
{
    // Toggling on, off and on again can leave requests 1 and 2 open with the flag set: answer 1
    // fails the number check and is released, answer 2 is kept.
    const bool wanted = starting_ && request == request_;
    if (wanted)
        starting_ = false;
    if (created.status != platform::powerStatus::success) {
        if (wanted)
            log::write(lcDevices, QStringLiteral("could not create a power assertion (status %1).").arg(created.status));
        return;
    }
    if (!wanted) {
        platform::get<platform::PowerAssertions>().releaseAssertion(created.assertion);
        return;
    }
    // Stored before publishing, so a receiver that toggles from the signal finds an assertion to
    // release.
    assertion_ = created.assertion;
    publish(true, std::nullopt); // keep-awake has no end time
}

void CaffeineController::release()
{
    if (assertion_ == 0)
        return;
    platform::get<platform::PowerAssertions>().releaseAssertion(assertion_); // nothing to do if it fails
    assertion_ = 0;
}

void CaffeineController::publish(bool active, const std::optional<QDateTime>& endTime)
{
    if (isActive_ != active) {
        isActive_ = active;
        Q_EMIT isActiveChanged(isActive_);
    }
    if (until_ != endTime) {
        until_ = endTime;
        Q_EMIT untilChanged(until_);
    }
}

} // namespace quorvel
