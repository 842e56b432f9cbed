#pragma once

#include "platform/LocationServices.h"

#include <QGeoPositionInfoSource>
#include <QObject>

#include <functional>
#include <memory>

namespace quorvel::platform::linux_backend {

class LocationAuthority;

// Locations from Qt Positioning, on Linux GeoClue 2 on the system bus. GeoClue asks its agent when a
// client first starts, so the authorisation is not determined until then: asking for it requests one
// fix, and a fix means authorised, a refusal denied; no positioning service at all is restricted.
// The answer holds for every manager of this object until the program ends.
class PositioningLocationServices final : public LocationServices {
public:
    struct Backend {
        // Answers, asynchronously, whether the positioning service exists.
        std::function<void(QObject* context, std::function<void(bool present)>)> checkService;
        // A source for one request; null when Qt has no positioning plugin for it.
        std::function<std::unique_ptr<QGeoPositionInfoSource>()> makeSource;
    };

    // GeoClue 2 through Qt's "geoclue2" plugin.
    static Backend geoclue();

    explicit PositioningLocationServices(Backend backend = geoclue());
    ~PositioningLocationServices() override;

    std::unique_ptr<LocationManager> makeManager() override;

private:
    std::shared_ptr<LocationAuthority> authority_;
};

} // namespace quorvel::platform::linux_backend
