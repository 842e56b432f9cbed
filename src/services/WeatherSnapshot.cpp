/*
 * Turns an Open-Meteo reply into a WeatherSnapshot and formats temperatures for display. decode
 * first reads the JSON into plain structs with strict type checks, where one bad value rejects the
 * whole reply, and only then maps weather codes to symbols and words and picks the coming hours.
 * The readers return an empty optional on failure, which each caller passes up, so no half-filled
 * snapshot comes out.
 */
#include "services/WeatherSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel {

namespace {
// The reply's values as sent; a reply that lacks one or has one of the wrong type is no reply.
struct ForecastCurrent {
    double temperature = 0;
    qint64 weatherCode = 0;
    qint64 isDay = 0;
};

// Parallel series: index i in all four describes the same hour, with `time` in seconds since the
// epoch.
struct ForecastHourly {
    std::vector<qint64> time;
    std::vector<double> temperature;
    std::vector<qint64> weatherCode;
    std::vector<qint64> isDay;
};

// Whole numbers up to 2^53 are exact in a JSON number; "3" and "3.0" both count, "3.5" does not.
std::optional<qint64> integer(const QJsonValue& value)
{
    constexpr double kLargestExact = 9007199254740992.0;
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 3.5 fails because its floor is 3. The size limit also keeps the cast below within the range
    // of qint64.
    if (std::floor(number) != number || std::fabs(number) > kLargestExact)
        return std::nullopt;
    return static_cast<qint64>(number);
}

std::optional<double> number(const QJsonValue& value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// Reads every element with `read` or gives nothing: [1, 2, null] fails as a whole, since skipping
// the null would shift later values against the other series. An empty array succeeds as an empty
// vector.
template <typename T, typename Read>
std::optional<std::vector<T>> array(const QJsonValue& value, Read read)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray items = value.toArray();
    std::vector<T> result;
    result.reserve(items.size());
    for (const QJsonValue& item : items) {
        const std::optional<T> element = read(item);
        if (!element)
            return std::nullopt;
        result.push_back(*element);
    }
    return result;
}

std::optional<ForecastCurrent> decodeCurrent(const QJsonValue& value)
{
    // toObject() gives an empty object for any other type, so the lookups below are harmless and
    // simply find nothing.
    const QJsonObject object = value.toObject();
    const auto temperature = number(object.value(QLatin1String("temperature_2m")));
    const auto weatherCode = integer(object.value(QLatin1String("weather_code")));
    const auto isDay = integer(object.value(QLatin1String("is_day")));
    if (!value.isObject() || !temperature || !weatherCode || !isDay)
        return std::nullopt;
    return ForecastCurrent{*temperature, *weatherCode, *isDay};
}

// Absent (or null) hourly values are an empty series; present ones must be complete.
std::optional<ForecastHourly> decodeHourly(const QJsonValue& value)
{
    // Missing hourly data still allows a snapshot of the current weather, but an hourly object
    // without, say, "time" fails the whole decode.
    if (value.isUndefined() || value.isNull())
        return ForecastHourly{};
    const QJsonObject object = value.toObject();
    auto time = array<qint64>(object.value(QLatin1String("time")), integer);
    auto temperature = array<double>(object.value(QLatin1String("temperature_2m")), number);
    auto weatherCode = array<qint64>(object.value(QLatin1String("weather_code")), integer);
    auto isDay = array<qint64>(object.value(QLatin1String("is_day")), integer);
    if (!value.isObject() || !time || !temperature || !weatherCode || !isDay)
        return std::nullopt;
    return ForecastHourly{std::move(*time), std::move(*temperature), std::move(*weatherCode), std::move(*isDay)};
}

// The coming hours, earliest first: those that start after `now`, six at most. Series of different
// lengths are read up to the shortest.
QList<WeatherSnapshot::Hour> comingHours(const ForecastHourly& hourly, const QDateTime& now)
{
    // Lengths of 48, 48, 47 and 48 give 47, so no index runs past the end of a series.
    const size_t count =
        std::min({hourly.time.size(), hourly.temperature.size(), hourly.weatherCode.size(), hourly.isDay.size()});
    QList<WeatherSnapshot::Hour> hours;
    for (size_t i = 0; i < count && hours.size() < WeatherSnapshot::maximumHours; ++i) {
        const QDateTime date = QDateTime::fromSecsSinceEpoch(hourly.time[i], QTimeZone::utc());
        // The hour under way is skipped: at 14:30 the first one kept is 15:00, and at exactly
        // 15:00 it is 16:00. Skipped hours do not count towards the six. The order is the reply's
        // own; nothing is sorted here.
        if (date <= now)
            continue;
        const auto condition = WeatherSnapshot::condition(hourly.weatherCode[i], hourly.isDay[i] == 1);
        hours.append({date, hourly.temperature[i], condition.symbolName});
    }
    return hours;
}

// Both ends are included.
bool isIn(qint64 code, qint64 first, qint64 last)
{
    return code >= first && code <= last;
}
} // namespace

// The ranges below do not overlap, so the order of the tests does not matter. Only clear and
// partly cloudy skies have a separate night symbol.
WeatherSnapshot::Condition WeatherSnapshot::condition(qint64 wmoCode, bool isDay)
{
    auto same = [](const char* symbol, const char* summary) {
        return Condition{QString::fromLatin1(symbol), QString::fromLatin1(summary)};
    };
    if (wmoCode == 0)
        return same(isDay ? "sun.max.fill" : "moon.stars.fill", "Clear");
    if (isIn(wmoCode, 1, 2))
        return same(isDay ? "cloud.sun.fill" : "cloud.moon.fill", "Partly cloudy");
    if (wmoCode == 3)
        return same("cloud.fill", "Overcast");
    if (wmoCode == 45 || wmoCode == 48)
        return same("cloud.fog.fill", "Fog");
    if (isIn(wmoCode, 51, 57))
        return same("cloud.drizzle.fill", "Drizzle");
    if (isIn(wmoCode, 61, 67))
        return same("cloud.rain.fill", "Rain");
    if (isIn(wmoCode, 71, 77))
        return same("cloud.snow.fill", "Snow");
    if (isIn(wmoCode, 80, 82))
        return same("cloud.heavyrain.fill", "Showers");
    if (wmoCode == 85 || wmoCode == 86)
        return same("cloud.snow.fill", "Snow showers");
    if (isIn(wmoCode, 95, 99))
        return same("cloud.bolt.rain.fill", "Thunderstorm");
    // Codes in the gaps, such as 4 or 70, and negative ones end here. The dash lies outside
    // Latin-1, so `same` could not carry it.
    return Condition{QStringLiteral("cloud.fill"), QStringLiteral("\u2014")};
}

std::optional<WeatherSnapshot> WeatherSnapshot::decode(const QByteArray& body, const QDateTime& now)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty body, broken JSON or a top-level array ends here. An error object gets past this
    // point but fails below for want of "current".
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const auto current = decodeCurrent(root.value(QLatin1String("current")));
    const auto hourly = decodeHourly(root.value(QLatin1String("hourly")));
    if (!current || !hourly)
        return std::nullopt;
    const Condition conditionNow = condition(current->weatherCode, current->isDay == 1);
    // The values are matched to fields by position. symbolName and summary are both strings, so
    // swapping them would still compile.
    return WeatherSnapshot{current->temperature, conditionNow.symbolName, conditionNow.summary, comingHours(*hourly, now)};
}

QString WeatherSnapshot::format(double celsius)
{
    const QLocale locale;
    // Only the US system selects Fahrenheit; the UK's imperial system is a separate value and
    // shows Celsius. For example, 21 °C becomes 69.8 and shows as 70°F.
    const bool fahrenheit = locale.measurementSystem() == QLocale::ImperialUSSystem;
    const double value = fahrenheit ? celsius * 9.0 / 5.0 + 32.0 : celsius;
    // Halves go to the even neighbour, as the platform's number formatting does; -0.4 shows as 0.
    double whole = std::nearbyint(value);
    // Rounding -0.4 gives negative zero, which compares equal to 0 but could print with a minus
    // sign; assigning 0 drops the sign. As for halves, 20.5 has become 20 and 21.5 has become 22.
    if (whole == 0)
        whole = 0;
    return locale.toString(whole, 'f', 0) + (fahrenheit ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C"));
}

} // namespace quorvel
