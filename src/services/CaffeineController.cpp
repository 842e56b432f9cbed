#include "services/CaffeineController.h"

#include "foundation/Log.h"
#include "platform/Platform.h"

namespace quorvel {

CaffeineController::CaffeineController(QObject* parent) : QObject(parent) {}

CaffeineController::~CaffeineController()
{
    release();
}

void CaffeineController::toggle()
{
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
    const platform::PowerAssertionCreation created = platform::get<platform::PowerAssertions>().createAssertionWithName(
        platform::PowerAssertionType::preventUserIdleDisplaySleep, platform::PowerAssertionLevel::on, assertionName);
    if (created.status != platform::powerStatus::success) {
        log::write(QStringLiteral("could not create a power assertion (status %1).").arg(created.status));
        return;
    }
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
