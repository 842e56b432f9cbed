#pragma once

#include "foundation/RepeatingTimer.h"
#include "platform/BackendReference.h"
#include "platform/LocationManager.h"
#include "platform/NetworkSession.h"
#include "services/WeatherSnapshot.h"

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace quorvel {

// The local weather for the header row: the approximate location, then the Open-Meteo forecast for
// it, refreshed every 20 minutes while running. No key or account is needed.
class WeatherProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<quorvel::WeatherSnapshot> current READ current NOTIFY currentChanged)

public:
    static constexpr double refreshInterval = 1200;
    // A forecast for two days is some ten kilobytes; anything past this is not one.
    static constexpr qint64 maxReplyBytes = 2 * 1024 * 1024;

    static QUrl defaultApiBase(); // https://api.open-meteo.com

    // `apiBase` is the scheme and host of the forecast API. The location manager comes from the
    // installed location services, asked for at the first start; the requests go through the installed
    // network session, asked for at the first request.
    explicit WeatherProvider(const QUrl& apiBase = defaultApiBase(), QObject* parent = nullptr);
    ~WeatherProvider() override;

    // Absent until the first forecast arrives, and again after stop().
    const std::optional<WeatherSnapshot>& current() const { return current_; }
    bool isRunning() const { return isRunning_; }

    // Begins watching: a location as soon as access allows, then a forecast for every location and
    // a fresh location every refreshInterval. Does nothing while running.
    void start();
    // Ends it and forgets the weather; forecasts still under way are ignored when they land.
    void stop();
    // The program's location authorisation changed: while running, act on the new status at once.
    void authorizationChanged();

Q_SIGNALS:
    void currentChanged(const std::optional<quorvel::WeatherSnapshot>& current);

private:
    void becomeDelegate();
    void requestLocationIfAllowed();
    void locationsUpdated(const QList<platform::Location>& locations);
    void fetch(double latitude, double longitude);
    void replied(const platform::NetworkReply& reply);
    QUrl forecastUrl(double latitude, double longitude) const;
    void setCurrent(const std::optional<WeatherSnapshot>& snapshot);

    QUrl apiBase_;
    platform::BackendReference<platform::NetworkSession> network_;
    std::unique_ptr<platform::LocationManager> manager_; // made at the first start
    RepeatingTimer timer_;
    bool isRunning_ = false;
    bool isDelegate_ = false;
    // Counts starts, so a forecast asked for in an earlier run is not shown in a later one.
    quint64 run_ = 0;
    std::optional<WeatherSnapshot> current_;
};

} // namespace quorvel
