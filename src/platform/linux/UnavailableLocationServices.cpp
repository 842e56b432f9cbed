/*
 * Hands out location managers that report restricted access and answer a location request with
 * nothing but a failure signal.
 */
#include "platform/linux/UnavailableLocationServices.h"

#include "foundation/MainQueue.h"

namespace quorvel::platform::linux_backend {

namespace {
class UnavailableLocationManager final : public LocationManager {
public:
    LocationAuthorizationStatus authorizationStatus() const override { return LocationAuthorizationStatus::restricted; }
    void setDesiredAccuracy(LocationAccuracy) override {}
    void requestWhenInUseAuthorization() override {}
    void requestLocation() override
    {
        // Posted to the main queue instead of emitted inside the call, so that the failure arrives
        // as a later answer to the request.
        mainQueue::async(this, [this] { Q_EMIT didFailWithError(QStringLiteral("location services unavailable")); });
    }
};
} // namespace

std::unique_ptr<LocationManager> UnavailableLocationServices::makeManager()
{
    return std::make_unique<UnavailableLocationManager>();
}

} // namespace quorvel::platform::linux_backend
