/*
 * Turns locations into forecasts through a chain of callbacks: start and the timer ask the
 * location manager, its update triggers a network request, and a reply that decodes replaces the
 * current snapshot. Each stage checks that its result is still wanted, because answers can arrive
 * after stop or in a later run. A failure at any stage leaves the last snapshot in place.
 */
#include "services/WeatherProvider.h"

#include "foundation/Scheduler.h"
#include "platform/LocationServices.h"
#include "platform/Platform.h"

#include <QUrlQuery>

#include <cmath>

namespace quorvel {

namespace {
const char* const kForecastPath = "/v1/forecast";
const char* const kSeries = "temperature_2m,weather_code,is_day";

QString coordinate(double degrees)
{
    // Fixed notation with three decimals, so 52.520008 is sent as "52.520"; a thousandth of a
    // degree of latitude is about 110 metres.
    return QString::number(degrees, 'f', 3);
}
} // namespace

QUrl WeatherProvider::defaultApiBase()
{
    return QUrl(QStringLiteral("https://api.open-meteo.com"));
}

WeatherProvider::WeatherProvider(const QUrl& apiBase, QObject* parent)
    : QObject(parent)
    , apiBase_(apiBase)
{
}

WeatherProvider::~WeatherProvider() = default;

void WeatherProvider::start()
{
    if (isRunning_)
        return;
    isRunning_ = true;
    ++run_;
    // The manager outlives stop and is reused by later starts, which is why its signals are
    // connected only once.
    if (!manager_)
        manager_ = platform::get<platform::LocationServices>().makeManager();
    becomeDelegate();
    manager_->setDesiredAccuracy(platform::LocationAccuracy::reduced);
    requestLocationIfAllowed();
    timer_ = RepeatingTimer::every(refreshInterval, this, [this] { requestLocationIfAllowed(); });
}

void WeatherProvider::stop()
{
    isRunning_ = false;
    timer_.stop();
    // Comes after isRunning_ is cleared, so a slot on currentChanged already sees the provider as
    // stopped.
    setCurrent(std::nullopt);
}

void WeatherProvider::authorizationChanged()
{
    // Before the first start manager_ is still null, so this check also guards the dereference in
    // requestLocationIfAllowed.
    if (isRunning_)
        requestLocationIfAllowed();
}

// Once listening, the manager's news is heard for good; locations that arrive while stopped are
// dropped in locationsUpdated.
void WeatherProvider::becomeDelegate()
{
    // A second pair of connections would fetch the forecast twice for one location.
    if (isDelegate_)
        return;
    isDelegate_ = true;
    connect(manager_.get(), &platform::LocationManager::didChangeAuthorization, this,
            [this] { requestLocationIfAllowed(); });
    connect(manager_.get(), &platform::LocationManager::didUpdateLocations, this,
            [this](const QList<platform::Location>& locations) { locationsUpdated(locations); });
}

void WeatherProvider::requestLocationIfAllowed()
{
    using Status = platform::LocationAuthorizationStatus;
    switch (manager_->authorizationStatus()) {
    case Status::notDetermined:
        // No location is asked for yet; the user's answer arrives as didChangeAuthorization, which
        // runs this method again.
        manager_->requestWhenInUseAuthorization();
        break;
    case Status::authorizedAlways:
        manager_->requestLocation();
        break;
    case Status::restricted:
    case Status::denied:
    case Status::authorizedWhenInUse:
        break;
    }
}

void WeatherProvider::locationsUpdated(const QList<platform::Location>& locations)
{
    if (!isRunning_ || locations.isEmpty())
        return;
    fetch(locations.last().latitude, locations.last().longitude);
}

void WeatherProvider::fetch(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    platform::NetworkRequest request;
    request.url = forecastUrl(latitude, longitude);
    request.maxReplyBytes = maxReplyBytes;
    network_->get(request, this, [this, run = run_](const platform::NetworkReply& reply) {
        // Both checks are needed. After a plain stop run_ is unchanged and only the flag rejects
        // the reply; after stop and start the flag is true again, but a reply from run 1 no longer
        // matches run 2.
        if (isRunning_ && run == run_)
            replied(reply);
    });
}

QUrl WeatherProvider::forecastUrl(double latitude, double longitude) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("latitude"), coordinate(latitude));
    query.addQueryItem(QStringLiteral("longitude"), coordinate(longitude));
    query.addQueryItem(QStringLiteral("current"), QString::fromLatin1(kSeries));
    query.addQueryItem(QStringLiteral("hourly"), QString::fromLatin1(kSeries));
    // Two days, so the coming hours can run past midnight: at 22:30 today alone would offer only
    // 23:00, while a snapshot holds up to six hours.
    query.addQueryItem(QStringLiteral("forecast_days"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("timeformat"), QStringLiteral("unixtime"));
    query.addQueryItem(QStringLiteral("timezone"), QStringLiteral("auto"));
    QUrl url = apiBase_;
    url.setPath(QString::fromLatin1(kForecastPath));
    url.setQuery(query);
    return url;
}

// The status is not looked at: a forecast body is recognised by its shape, and anything else keeps
// the weather we have.
void WeatherProvider::replied(const platform::NetworkReply& reply)
{
    if (reply.error)
        return;
    if (auto snapshot = WeatherSnapshot::decode(reply.body, Scheduler::current().now()))
        setCurrent(std::move(snapshot));
}

void WeatherProvider::setCurrent(const std::optional<WeatherSnapshot>& snapshot)
{
    // A refresh that brings an identical snapshot, or a stop with no weather yet, emits nothing.
    if (snapshot == current_)
        return;
    current_ = snapshot;
    Q_EMIT currentChanged(current_);
}

} // namespace quorvel
