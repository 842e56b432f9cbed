#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvel {

// The local weather as one forecast reply told it: the current conditions and up to six coming hours.
struct WeatherSnapshot {
    // One forecast hour, identified by its start.
    struct Hour {
        QDateTime date;
        double temperatureC = 0;
        QString symbolName;

        bool operator==(const Hour&) const = default;
    };

    // What a WMO weather code looks like and is called.
    struct Condition {
        QString symbolName;
        QString summary;

        bool operator==(const Condition&) const = default;
    };

    static constexpr int maximumHours = 6;

    double temperatureC = 0;
    QString symbolName;
    QString summary;
    QList<Hour> hourly; // earliest first; may be empty

    bool operator==(const WeatherSnapshot&) const = default;

    // The symbol and words for a WMO weather code, by day or by night; unknown codes read as overcast
    // with a dash for words.
    static Condition condition(qint64 wmoCode, bool isDay);

    // The snapshot an Open-Meteo forecast reply describes, with the hours that start after `now`;
    // nothing when the reply lacks a required value or has one of the wrong type.
    static std::optional<WeatherSnapshot> decode(const QByteArray& body, const QDateTime& now);

    // A temperature for display, in the unit the user's locale prefers for weather, without
    // decimals: "21°C", "70°F".
    static QString format(double celsius);
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::WeatherSnapshot)
Q_DECLARE_METATYPE(std::optional<quorvel::WeatherSnapshot>)
