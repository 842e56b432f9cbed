/*
 * Checks how a forecast reply becomes a WeatherSnapshot, how a weather code becomes a symbol and
 * summary, and how a temperature is written for a locale. Each of the three tests is a table of
 * rows fed to one static function. The helpers build reply bodies and the snapshots expected from
 * them around a fixed time, so the results do not depend on the day the tests run. A reply is
 * expected to decode completely or not at all, with a missing or null hourly part as the permitted
 * gap.
 */
#include "services/WeatherSnapshot.h"
#include "support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace quorvel;

namespace {
// Lies between two full hours on purpose of the hourly rows: 14:00 is already past and 15:00 is
// the first coming hour.
const QDateTime kNow(QDate(2026, 3, 2), QTime(14, 20), QTimeZone::utc());

QDateTime at(int hour)
{
    return QDateTime(kNow.date(), QTime(hour, 0), QTimeZone::utc());
}

// Takes QJsonValue so that rows can pass a wrong type. Passing Undefined leaves the key out,
// because QJsonObject does not store undefined values.
QJsonObject currentObject(const QJsonValue& temperature, const QJsonValue& code, const QJsonValue& isDay)
{
    return {{"temperature_2m", temperature}, {"weather_code", code}, {"is_day", isDay}};
}

// The four arrays belong together by index: entry i of each describes the same hour.
QJsonObject series(const QJsonArray& time, const QJsonArray& temperature, const QJsonArray& code, const QJsonArray& isDay)
{
    return {{"time", time}, {"temperature_2m", temperature}, {"weather_code", code}, {"is_day", isDay}};
}

// Hourly series from 12:00 to 23:00 on the test's day: rain until 17:00, then clear nights.
QJsonObject hourlyObject()
{
    QJsonArray time, temperature, code, isDay;
    for (int hour = 12; hour <= 23; ++hour) {
        time.append(at(hour).toSecsSinceEpoch());
        // Falls by half a degree per hour from 20.0 at 12:00, so each hour has its own value:
        // 15:00 gives 20.0 - 3 * 0.5 = 18.5.
        temperature.append(20.0 - (hour - 12) * 0.5);
        // Code and day flag both change at 18:00, so the six hours from 15:00 on contain three of
        // rain and three of clear night.
        code.append(hour < 18 ? 61 : 0);
        isDay.append(hour < 18 ? 1 : 0);
    }
    return series(time, temperature, code, isDay);
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Without a second argument the hourly key is absent; an explicit null is written as null. The two
// are separate rows below.
QByteArray reply(const QJsonObject& current, const QJsonValue& hourly = QJsonValue::Undefined)
{
    QJsonObject root{{"latitude", 48.14}, {"elevation", 520}, {"current", current}};
    if (!hourly.isUndefined())
        root.insert(QStringLiteral("hourly"), hourly);
    return json(root);
}

// Works on its own copy and replaces one array, so the others keep their twelve entries and the
// lengths can differ.
QJsonObject withSeries(QJsonObject hourly, const char* key, const QJsonArray& values)
{
    hourly.insert(QLatin1String(key), values);
    return hourly;
}

WeatherSnapshot::Hour hour(int h, double temperature, const char* symbol)
{
    return {at(h), temperature, QString::fromLatin1(symbol)};
}

WeatherSnapshot snapshot(double temperature, const char* symbol, const char* summary, QList<WeatherSnapshot::Hour> hours)
{
    return {temperature, QString::fromLatin1(symbol), QString::fromUtf8(summary), std::move(hours)};
}
} // namespace

// Reading a forecast reply, the weather-code table and the temperature text.
class WeatherSnapshotTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows test both ends of the code ranges and values just outside them. Day and night
    // change the symbol for codes 0 to 2, while the summary stays the same.
    void conditionOfAWeatherCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("summary");
        QTest::newRow("0 by day") << 0 << true << "sun.max.fill" << "Clear";
        QTest::newRow("0 by night") << 0 << false << "moon.stars.fill" << "Clear";
        QTest::newRow("1 by day") << 1 << true << "cloud.sun.fill" << "Partly cloudy";
        QTest::newRow("2 by night") << 2 << false << "cloud.moon.fill" << "Partly cloudy";
        QTest::newRow("3 by day") << 3 << true << "cloud.fill" << "Overcast";
        QTest::newRow("3 by night") << 3 << false << "cloud.fill" << "Overcast";
        // A code outside the table is not an error: it gives a plain cloud and a dash, whatever
        // the day flag.
        QTest::newRow("4 is not in the table") << 4 << true << "cloud.fill" << "\u2014";
        QTest::newRow("45") << 45 << false << "cloud.fog.fill" << "Fog";
        QTest::newRow("48") << 48 << true << "cloud.fog.fill" << "Fog";
        // Lies between 45 and 48, so it shows that fog is two single codes and not a range.
        QTest::newRow("47 is not fog") << 47 << true << "cloud.fill" << "\u2014";
        QTest::newRow("51") << 51 << true << "cloud.drizzle.fill" << "Drizzle";
        // Drizzle, by contrast, is a range: 54 counts because it lies between 51 and 57.
        QTest::newRow("54, inside a range") << 54 << false << "cloud.drizzle.fill" << "Drizzle";
        QTest::newRow("57") << 57 << true << "cloud.drizzle.fill" << "Drizzle";
        QTest::newRow("58 is not drizzle") << 58 << true << "cloud.fill" << "\u2014";
        QTest::newRow("61") << 61 << true << "cloud.rain.fill" << "Rain";
        QTest::newRow("67") << 67 << false << "cloud.rain.fill" << "Rain";
        QTest::newRow("71") << 71 << true << "cloud.snow.fill" << "Snow";
        QTest::newRow("77") << 77 << true << "cloud.snow.fill" << "Snow";
        QTest::newRow("80") << 80 << true << "cloud.heavyrain.fill" << "Showers";
        QTest::newRow("82") << 82 << false << "cloud.heavyrain.fill" << "Showers";
        QTest::newRow("85") << 85 << true << "cloud.snow.fill" << "Snow showers";
        QTest::newRow("86") << 86 << true << "cloud.snow.fill" << "Snow showers";
        QTest::newRow("95") << 95 << true << "cloud.bolt.rain.fill" << "Thunderstorm";
        QTest::newRow("99") << 99 << false << "cloud.bolt.rain.fill" << "Thunderstorm";
        QTest::newRow("100") << 100 << true << "cloud.fill" << "\u2014";
        QTest::newRow("negative") << -1 << false << "cloud.fill" << "\u2014";
    }
    void conditionOfAWeatherCode()
    {
        QFETCH(int, code);
        QFETCH(bool, isDay);
        QFETCH(QString, symbol);
        QFETCH(QString, summary);
        // The parentheses around the expected value keep the comma inside its braces from
        // splitting the macro's arguments.
        QCOMPARE(WeatherSnapshot::condition(code, isDay), (WeatherSnapshot::Condition{symbol, summary}));
    }

    void decodingAReply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<WeatherSnapshot>>("expected");

        // The series goes on to 23:00, but the list ends after six coming hours. The symbol
        // changes at 18:00 together with the code and day flag.
        const QList<WeatherSnapshot::Hour> comingSix = {
            hour(15, 18.5, "cloud.rain.fill"), hour(16, 18.0, "cloud.rain.fill"), hour(17, 17.5, "cloud.rain.fill"),
            hour(18, 17.0, "moon.stars.fill"), hour(19, 16.5, "moon.stars.fill"), hour(20, 16.0, "moon.stars.fill"),
        };
        QTest::newRow("at 14:20 the hours run from 15:00 to 20:00")
            << reply(currentObject(21.4, 2, 1), hourlyObject())
            << std::optional(snapshot(21.4, "cloud.sun.fill", "Partly cloudy", comingSix));
        // A missing hourly part gives an empty list and keeps the current weather; the same goes
        // for null in the next row.
        QTest::newRow("no hourly values") << reply(currentObject(-3, 0, 0))
                                          << std::optional(snapshot(-3, "moon.stars.fill", "Clear", {}));
        QTest::newRow("null hourly values") << reply(currentObject(-3, 0, 0), QJsonValue::Null)
                                            << std::optional(snapshot(-3, "moon.stars.fill", "Clear", {}));
        QTest::newRow("a day flag other than 1 is night") << reply(currentObject(5, 1, 2))
                                                          << std::optional(snapshot(5, "cloud.moon.fill", "Partly cloudy", {}));
        QTest::newRow("a whole number written with a fraction") << reply(currentObject(5, 3.0, 1.0))
                                                                 << std::optional(snapshot(5, "cloud.fill", "Overcast", {}));
        // Five temperatures cover 12:00 to 16:00. Of these, 15:00 and 16:00 lie after 14:20, so
        // two hours remain.
        QTest::newRow("series of different lengths are read to the shortest")
            << reply(currentObject(12, 3, 1),
                     withSeries(hourlyObject(), "temperature_2m", QJsonArray{20.0, 19.5, 19.0, 18.5, 18.0}))
            << std::optional(snapshot(12, "cloud.fill", "Overcast", {hour(15, 18.5, "cloud.rain.fill"), hour(16, 18.0, "cloud.rain.fill")}));
        // Both times are before 14:20. Having no coming hour is still a valid reply, with an empty
        // list.
        const QJsonArray past{at(13).toSecsSinceEpoch(), at(14).toSecsSinceEpoch()};
        QTest::newRow("only past hours")
            << reply(currentObject(12, 3, 1), series(past, {1, 2}, {0, 0}, {1, 1}))
            << std::optional(snapshot(12, "cloud.fill", "Overcast", {}));

        const std::optional<WeatherSnapshot> none;
        QTest::newRow("an error object") << QByteArray(R"({"error":true,"reason":"Latitude must be in range"})") << none;
        QTest::newRow("current is not an object") << QByteArray(R"({"current":[21,1,1]})") << none;
        QTest::newRow("temperature as text") << reply(currentObject("21", 1, 1)) << none;
        // A code must be a whole number; 2.5 is refused and not rounded to a neighbour.
        QTest::newRow("fractional weather code") << reply(currentObject(21, 2.5, 1)) << none;
        QTest::newRow("day flag missing") << reply(currentObject(21, 1, QJsonValue::Undefined)) << none;
        // An hourly value of the wrong type refuses the whole reply, current weather included,
        // unlike a missing or null one.
        QTest::newRow("hourly is not an object") << reply(currentObject(21, 1, 1), QJsonArray{}) << none;
        QTest::newRow("hourly without times") << reply(currentObject(21, 1, 1), [] {
            QJsonObject hourly = hourlyObject();
            hourly.remove(QStringLiteral("time"));
            return hourly;
        }()) << none;
        // The null belongs to 13:00, which is past and would not be listed, yet it still refuses
        // the reply.
        QTest::newRow("a null temperature in the series")
            << reply(currentObject(21, 1, 1), withSeries(hourlyObject(), "temperature_2m", QJsonArray{20.0, QJsonValue::Null}))
            << none;
        // The flag series gets a thirteenth element while the others have twelve. The reply is
        // refused, so elements are checked before the series are cut to the shortest.
        QTest::newRow("a bad element past the common length")
            << reply(currentObject(21, 1, 1), withSeries(hourlyObject(), "is_day", [] {
                   QJsonArray flags = hourlyObject().value(QStringLiteral("is_day")).toArray();
                   flags.append(QStringLiteral("yes"));
                   return flags;
               }()))
            << none;
        // Valid JSON, but the top level has to be an object.
        QTest::newRow("a list") << QByteArray("[]") << none;
        QTest::newRow("not JSON") << QByteArray("<html>502 Bad Gateway</html>") << none;
        QTest::newRow("empty") << QByteArray() << none;
    }
    void decodingAReply()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<WeatherSnapshot>, expected);
        const auto decoded = WeatherSnapshot::decode(body, kNow);
        // Comparing presence first means that past the early return below both optionals hold a
        // value and can be dereferenced.
        QCOMPARE(decoded.has_value(), expected.has_value());
        if (!expected)
            return;
        QCOMPARE(decoded->temperatureC, expected->temperatureC);
        QCOMPARE(decoded->symbolName, expected->symbolName);
        QCOMPARE(decoded->summary, expected->summary);
        // Has to come before the loop, which indexes the decoded list by the expected size;
        // QCOMPARE leaves the function on a mismatch.
        QCOMPARE(decoded->hourly.size(), expected->hourly.size());
        for (qsizetype i = 0; i < expected->hourly.size(); ++i) {
            // QDateTime equality compares points in time, so a decoded date in another time zone
            // would still match.
            QCOMPARE(decoded->hourly[i].date, expected->hourly[i].date);
            QCOMPARE(decoded->hourly[i].temperatureC, expected->hourly[i].temperatureC);
            QCOMPARE(decoded->hourly[i].symbolName, expected->hourly[i].symbolName);
        }
    }

    void temperatureText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("text");
        // 21.4 * 9 / 5 + 32 = 70.52, which rounds to 71.
        QTest::newRow("Fahrenheit in the US") << "en_US" << 21.4 << "71\u00B0F";
        QTest::newRow("below zero in the US") << "en_US" << -40.0 << "-40\u00B0F";
        QTest::newRow("Celsius in Germany") << "de_DE" << 21.4 << "21\u00B0C";
        QTest::newRow("rounded, not cut") << "de_DE" << -3.6 << "-4\u00B0C";
        // 22.5 lies midway between 22 and 23 and goes to the even 22; rounding halves away from
        // zero would give 23.
        QTest::newRow("a half goes to the even neighbour") << "en_GB" << 22.5 << "22\u00B0C";
        // -0.4 rounds to zero, and the minus sign must not survive as "-0".
        QTest::newRow("no negative zero") << "en_GB" << -0.4 << "0\u00B0C";
    }
    void temperatureText()
    {
        QFETCH(QString, locale);
        QFETCH(double, celsius);
        QFETCH(QString, text);
        // A default-constructed QLocale is the current default, so this remembers what to put
        // back.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const QString formatted = WeatherSnapshot::format(celsius);
        // The default locale is shared by the whole process. It is restored before the comparison
        // because a failing QCOMPARE returns at once and would leave the row's locale set for
        // later tests.
        QLocale::setDefault(previous);
        QCOMPARE(formatted, text);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output is included below, after the class
// definition.
QUORVEL_TEST(WeatherSnapshotTest)
#include "tst_WeatherSnapshot.moc"
