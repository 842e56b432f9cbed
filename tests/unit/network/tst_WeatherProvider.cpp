/*
 * Runs the weather service twice over: once on simulated location and network services under a
 * virtual clock, and once over real HTTP on the loopback. In both, a test grants or refuses
 * location access, starts a provider, delivers coordinates, lets a forecast reply come back and
 * then looks at what the provider shows. The simulated half steps through timing, permissions and
 * late or failed answers, moving time by hand. The HTTP half checks the request as it goes over
 * the wire and the size limit on the reply. Both build their reply bodies with the same forecast
 * helper.
 */
#include "LocalHttpServer.h"

#include "platform/Platform.h"
#include "platform/linux/QtNetworkSession.h"
#include "services/WeatherProvider.h"
#include "support/SimulatedLocationServices.h"
#include "support/SimulatedNetworkSession.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

using namespace quorvel;
using Status = platform::LocationAuthorizationStatus;

// Makes the status usable as a column of a data table, so that addColumn and QFETCH can carry it
// in onlyFullAccessLeadsToALocation. The macro has to stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(platform::LocationAuthorizationStatus)

namespace {
// More than three decimals on purpose: requests are expected to carry 48.137 and 11.575, so a
// coordinate sent unrounded would show up.
const platform::Location kMunich{48.13743, 11.57549};

// A forecast reply for the hours around `now`: `temperature` now, and twelve hours from two hours ago.
QByteArray forecast(const QDateTime& now, double temperature, const QByteArray& padding = {})
{
    // Integer division drops the minutes, so the hours fall on full hours of Unix time. At 10:20
    // the list runs from 08:00 to 19:00: three entries are not later than now and nine are, more
    // than the six the provider is expected to keep.
    const qint64 thisHour = now.toSecsSinceEpoch() / 3600 * 3600;
    QJsonArray time, temperatures, codes, flags;
    for (int i = -2; i < 10; ++i) {
        time.append(thisHour + i * 3600);
        temperatures.append(temperature + i);
        codes.append(3);
        flags.append(1);
    }
    // The current code is 0 and the hourly codes are 3, so a provider that mixed up the two blocks
    // would show the wrong symbol or summary.
    QJsonObject root{
        {"current", QJsonObject{{"temperature_2m", temperature}, {"weather_code", 0}, {"is_day", 1}}},
        {"hourly", QJsonObject{{"time", time}, {"temperature_2m", temperatures}, {"weather_code", codes}, {"is_day", flags}}},
    };
    // Padding sits under a key of its own and leaves the forecast valid. A large reply can
    // therefore be turned down for its size alone, not for its content.
    if (!padding.isEmpty())
        root.insert(QStringLiteral("padding"), QString::fromLatin1(padding));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}
} // namespace

// Location, refresh and lifecycle of the weather service, on the simulated location service and
// network.
class WeatherProviderTest : public QObject {
    Q_OBJECT

    test::SimulatedLocationServices* location_ = nullptr;
    // Borrowed pointers: the platform takes the services over in init(), which puts new ones in
    // place for the next test.
    test::SimulatedNetworkSession* network_ = nullptr;
    // Optional so that init() can build a new clock per test and cleanup() can end it. Providers
    // are locals of the test functions, so they are gone before the clock is.
    std::optional<test::VirtualScheduler> clock_;

    // The one manager there is: the provider's.
    test::SimulatedLocationManager& providersManager() const { return *location_->managers().value(0); }

    // Answers the oldest forecast request with a forecast of `temperature`.
    void answerForecast(double temperature)
    {
        // Takes the time from the virtual clock, so that the hours of the reply lie around the
        // same now the provider sees. As the oldest open request is answered, a test with an
        // abandoned request must answer that one first.
        network_->respondToOldest(test::SimulatedNetworkSession::ok(forecast(clock_->now(), temperature)));
    }

    static std::optional<double> temperatureOf(const WeatherProvider& provider)
    {
        // Keeps "no weather" apart from a temperature of zero, and lets a test compare without
        // first checking that there is weather to read.
        return provider.current() ? std::optional(provider.current()->temperatureC) : std::nullopt;
    }

private Q_SLOTS:
    void init()
    {
        // New services per test mean that no request, manager or authorization status is carried
        // over from the test before.
        clock_.emplace();
        location_ = platform::install<platform::LocationServices>(std::make_unique<test::SimulatedLocationServices>());
        network_ = platform::install<platform::NetworkSession>(std::make_unique<test::SimulatedNetworkSession>());
    }
    void cleanup() { clock_.reset(); }

    void aLocationAtReducedAccuracyLeadsToOneForecastRequest()
    {
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider(QUrl(QStringLiteral("https://api.open-meteo.test")));
        // Built with the panel, it asks for its location manager only when started.
        QVERIFY(location_->managers().isEmpty());

        provider.start();
        auto& manager = providersManager();
        QCOMPARE(manager.accuracy, std::optional(platform::LocationAccuracy::reduced));
        QCOMPARE(manager.locationRequests, 1);

        // An answer without any location must not lead to a request. With several, the last one
        // counts: {1, 2} comes first here, yet the query below carries Munich.
        manager.answer({});
        QVERIFY(network_->requests.isEmpty());
        manager.answer({{1, 2}, kMunich});
        QCOMPARE(network_->requests.size(), 1);
        const platform::NetworkRequest& request = network_->requests[0];
        QCOMPARE(request.url.toString(QUrl::RemoveQuery), QStringLiteral("https://api.open-meteo.test/v1/forecast"));
        QCOMPARE(QUrlQuery(request.url).queryItems(), (QList<QPair<QString, QString>>{
                                                           {"latitude", "48.137"},
                                                           {"longitude", "11.575"},
                                                           {"current", "temperature_2m,weather_code,is_day"},
                                                           {"hourly", "temperature_2m,weather_code,is_day"},
                                                           {"forecast_days", "2"},
                                                           {"timeformat", "unixtime"},
                                                           {"timezone", "auto"},
                                                       }));
        QVERIFY(request.headers.isEmpty());
        // The cap is 2097152 bytes and travels with the request, so it is the network session that
        // has to enforce it. The HTTP test below sends a body over it.
        QCOMPARE(request.maxReplyBytes, qint64(2 * 1024 * 1024));

        // The spy is attached before the reply is given, so it also catches a change signalled
        // while the reply is being handled. One reply must give one signal, not one per value.
        QSignalSpy changes(&provider, &WeatherProvider::currentChanged);
        answerForecast(21.4);
        QCOMPARE(changes.size(), 1);
        QVERIFY(provider.current());
        QCOMPARE(provider.current()->temperatureC, 21.4);
        QCOMPARE(provider.current()->symbolName, QStringLiteral("sun.max.fill"));
        QCOMPARE(provider.current()->hourly.size(), 6);
        // The reply starts two hours back, so this fails if past hours or the running hour are
        // kept at the head of the list.
        QVERIFY(provider.current()->hourly.first().date > clock_->now());
    }

    void coordinatesAreSentWithThreeDecimals_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("latitudeText");
        QTest::addColumn<QString>("longitudeText");
        // Munich would come out the same if the digits were merely cut off. The other rows tell
        // rounding from cutting: -0.1276 must become -0.128 and -33.8688 must become -33.869, so
        // negative values round away from zero here.
        QTest::newRow("Munich") << 48.13743 << 11.57549 << "48.137" << "11.575";
        QTest::newRow("west of Greenwich") << 51.5072 << -0.1276 << "51.507" << "-0.128";
        QTest::newRow("south and east") << -33.8688 << 151.2093 << "-33.869" << "151.209";
    }
    void coordinatesAreSentWithThreeDecimals()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, latitudeText);
        QFETCH(QString, longitudeText);
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        location_->deliverLocation({latitude, longitude});
        QCOMPARE(network_->requests.size(), 1);
        const QUrlQuery query(network_->requests[0].url);
        QCOMPARE(query.queryItemValue(QStringLiteral("latitude")), latitudeText);
        QCOMPARE(query.queryItemValue(QStringLiteral("longitude")), longitudeText);
        // This provider was built without a URL, so the host is the default one.
        QCOMPARE(network_->requests[0].url.host(), QStringLiteral("api.open-meteo.com"));
    }

    void onlyFullAccessLeadsToALocation_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<int>("authorizationRequests");
        QTest::addColumn<int>("locationRequests");
        // The two numbers are what a single attempt causes: one prompt and no location request
        // while the user has not decided, nothing at all when access is refused or limited to use
        // of the app.
        QTest::newRow("not determined asks") << Status::notDetermined << 1 << 0;
        QTest::newRow("restricted") << Status::restricted << 0 << 0;
        QTest::newRow("denied") << Status::denied << 0 << 0;
        QTest::newRow("when in use") << Status::authorizedWhenInUse << 0 << 0;
        QTest::newRow("authorised") << Status::authorizedAlways << 0 << 1;
    }
    void onlyFullAccessLeadsToALocation()
    {
        QFETCH(Status, status);
        QFETCH(int, authorizationRequests);
        QFETCH(int, locationRequests);
        location_->setAuthorizationStatus(status);
        WeatherProvider provider;
        provider.start();
        // Adds a second attempt to the one made by start(), hence the doubled counts below. An
        // undecided status is asked about again at the refresh, giving 2 prompts, while a denied
        // one stays at 0.
        clock_->advance(WeatherProvider::refreshInterval);
        const auto& manager = providersManager();
        QCOMPARE(manager.authorizationRequests, authorizationRequests * 2);
        QCOMPARE(manager.locationRequests, locationRequests * 2);
    }

    void grantingAccessWhileRunningFetchesWithoutWaitingForTheRefresh()
    {
        location_->setAuthorizationStatus(Status::notDetermined);
        // The answer is only prepared here. It arrives when the clock next runs, which is why no
        // location has been asked for right after start().
        location_->setPromptAnswer(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        auto& manager = providersManager();
        QCOMPARE(manager.locationRequests, 0);

        clock_->runUntilIdle(); // the user answers the prompt
        QCOMPARE(manager.locationRequests, 1);
        // The permission requester's news, forwarded by the view model, asks once more.
        provider.authorizationChanged();
        // No location has been delivered for the first request, and the news still causes a second
        // one.
        QCOMPARE(manager.locationRequests, 2);

        // After stop() the same news must do nothing, or a module that is switched off would go on
        // asking for the location.
        provider.stop();
        provider.authorizationChanged();
        QCOMPARE(manager.locationRequests, 2);
    }

    void refreshesEveryTwentyMinutesWhileRunning()
    {
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        auto& manager = providersManager();
        // A second start() must change nothing. It neither asks again now, nor adds a second
        // timer, which would make the count 3 instead of 2 after one interval.
        provider.start();
        QCOMPARE(manager.locationRequests, 1);
        location_->deliverLocation(kMunich);
        answerForecast(10);

        // Stops just short of the interval and then goes the last step, so a refresh that comes
        // too early fails as surely as one that is missing.
        clock_->advance(WeatherProvider::refreshInterval - 1);
        QCOMPARE(manager.locationRequests, 1);
        clock_->advance(1);
        QCOMPARE(manager.locationRequests, 2);
        location_->deliverLocation(kMunich);
        answerForecast(12);
        QCOMPARE(temperatureOf(provider), std::optional(12.0));

        provider.stop();
        // Three intervals would show a timer that outlived stop().
        clock_->advance(3 * WeatherProvider::refreshInterval);
        QCOMPARE(manager.locationRequests, 2);
    }

    // Switching the module off forgets the weather at once; switching it on shows weather only after a
    // new location and reply, whatever was under way before.
    void stoppingForgetsTheWeatherAndIgnoresWhatArrivesLate()
    {
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        auto& manager = providersManager();
        location_->deliverLocation(kMunich);
        answerForecast(10);
        clock_->advance(WeatherProvider::refreshInterval);
        location_->deliverLocation(kMunich); // a second forecast is under way

        provider.stop();
        QCOMPARE(provider.current(), std::nullopt);
        // The reply to the second request comes in after stop() and must not bring the weather
        // back.
        answerForecast(11);
        QCOMPARE(provider.current(), std::nullopt);
        // A late location is the other way in: it must not start a third request.
        manager.answer({kMunich});
        QCOMPARE(network_->requests.size(), 2);

        provider.start();
        location_->deliverLocation(kMunich);
        QCOMPARE(network_->requests.size(), 3);
        // Request three is left open across a stop and a start. The provider is running again when
        // its reply arrives, so a check for "running" would not be enough: the reply has to be
        // matched to the run that asked for it.
        provider.stop();
        provider.start();
        answerForecast(12); // from the run before the last stop
        QCOMPARE(provider.current(), std::nullopt);
        // Request four belongs to the present run, so its 13 degrees are shown.
        location_->deliverLocation(kMunich);
        answerForecast(13);
        QCOMPARE(temperatureOf(provider), std::optional(13.0));
    }

    void aFailedRefreshKeepsTheLastWeather_data()
    {
        QTest::addColumn<platform::NetworkReply>("reply");
        QTest::newRow("no connection") << test::SimulatedNetworkSession::failure(QStringLiteral("timed out"));
        QTest::newRow("error object") << test::SimulatedNetworkSession::ok(R"({"error":true,"reason":"Invalid"})", 400);
        QTest::newRow("gateway page") << test::SimulatedNetworkSession::ok("<html>502</html>", 502);
        // Valid JSON with the expected keys, but text in place of a number. It must be refused as
        // a whole and not read as 0 degrees.
        QTest::newRow("mistyped value")
            << test::SimulatedNetworkSession::ok(R"({"current":{"temperature_2m":"warm","weather_code":1,"is_day":1}})");
        QTest::newRow("empty body") << test::SimulatedNetworkSession::ok({});
    }
    void aFailedRefreshKeepsTheLastWeather()
    {
        QFETCH(platform::NetworkReply, reply);
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        location_->deliverLocation(kMunich);
        answerForecast(10);
        // A copy of the whole weather, so the comparison at the end covers the symbol and the
        // hours too, not the temperature alone.
        const auto before = provider.current();
        QVERIFY(before);

        clock_->advance(WeatherProvider::refreshInterval);
        location_->deliverLocation(kMunich);
        network_->respondToOldest(reply);

        QCOMPARE(provider.current(), before);
    }

    void aFailedLocationLeavesEverythingAsItWas()
    {
        location_->setAuthorizationStatus(Status::authorizedAlways);
        WeatherProvider provider;
        provider.start();
        // Without a location there is nothing to ask a forecast for, so the failure ends the
        // attempt before the network is reached.
        location_->failLocationRequests(QStringLiteral("no fix"));
        QVERIFY(network_->requests.isEmpty());
        QCOMPARE(provider.current(), std::nullopt);
    }
};

namespace {
// The Qt backend, telling how many answers it has handed over.
class CountingSession final : public platform::NetworkSession {
public:
    void get(const platform::NetworkRequest& request, QObject* context, std::function<void(platform::NetworkReply)> done) override
    {
        // The count goes up after done has returned, so whoever sees it rise knows that the
        // provider has had the reply. A refused reply changes nothing in the provider, which
        // leaves this count as the thing to wait for. The callback holds this, so the session must
        // outlive its open requests.
        real_.get(request, context, [this, done = std::move(done)](platform::NetworkReply reply) {
            done(std::move(reply));
            ++answered;
        });
    }
    int answered = 0;

private:
    platform::linux_backend::QtNetworkSession real_;
};
} // namespace

// The weather service against a real HTTP server on the loopback, through the Qt network backend.
class WeatherProviderHttpTest : public QObject {
    Q_OBJECT

    test::SimulatedLocationServices* location_ = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        // One location service with access granted serves all rows, while the network session is
        // replaced in every row to start its count at 0.
        location_ = platform::install<platform::LocationServices>(std::make_unique<test::SimulatedLocationServices>());
        location_->setAuthorizationStatus(Status::authorizedAlways);
    }

    void aReplyIsShownOnlyWhenItIsAForecastWithinTheLimit_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kind"); // "forecast", "oversized forecast", "error object", "not JSON"
        QTest::addColumn<bool>("shown");
        QTest::newRow("forecast") << 200 << "forecast" << true;
        QTest::newRow("forecast over 2 MiB") << 200 << "oversized forecast" << false;
        QTest::newRow("error object") << 400 << "error object" << false;
        QTest::newRow("not JSON") << 503 << "not JSON" << false;
    }
    void aReplyIsShownOnlyWhenItIsAForecastWithinTheLimit()
    {
        QFETCH(int, status);
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        // Declared first and so destroyed last, after the provider and the server.
        test::VirtualScheduler clock;
        QByteArray body = forecast(clock.now(), 7.5);
        // The padding alone fills the 2 MiB, and the forecast around it takes the body over the
        // limit.
        if (kind == QLatin1String("oversized forecast"))
            body = forecast(clock.now(), 7.5, QByteArray(2 * 1024 * 1024, ' '));
        else if (kind == QLatin1String("error object"))
            body = R"({"error":true,"reason":"Latitude must be in range of -90 to 90°."})";
        else if (kind == QLatin1String("not JSON"))
            body = "Service Unavailable";
        test::LocalHttpServer server;
        server.answer("/v1/forecast", {status, body});
        auto* network = platform::install<platform::NetworkSession>(std::make_unique<CountingSession>());
        // The server's URL has a port but no path; the provider adds /v1/forecast, the path
        // answered above.
        WeatherProvider provider(server.url());

        provider.start();
        location_->deliverLocation({51.5072, -0.1276});
        // Server and client share this thread's event loop, so the wait has to keep that loop
        // turning. A blocking wait would leave the request unanswered.
        QVERIFY(test::waitUntil(clock, [&] { return network->answered == 1; }));

        QCOMPARE(server.requests.size(), 1);
        // Compares the raw target, so the order of the parameters and the unescaped commas count
        // as well, which the query comparison in the simulated test cannot show.
        QCOMPARE(server.requests[0].target,
                 QByteArray("/v1/forecast?latitude=51.507&longitude=-0.128&current=temperature_2m,weather_code,is_day"
                            "&hourly=temperature_2m,weather_code,is_day&forecast_days=2&timeformat=unixtime&timezone=auto"));
        QCOMPARE(provider.current().has_value(), shown);
        if (shown) {
            QCOMPARE(provider.current()->temperatureC, 7.5);
            QCOMPARE(provider.current()->summary, QStringLiteral("Clear"));
            QCOMPARE(provider.current()->hourly.size(), 6);
        }
    }
};

// The classes with Q_OBJECT are defined in this source file, so their generated moc code has to be
// included below, after the definitions.
QUORVEL_TEST(WeatherProviderTest)
QUORVEL_TEST(WeatherProviderHttpTest)
#include "tst_WeatherProvider.moc"
