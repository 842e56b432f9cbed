#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace quorvel::platform {

// The raw values are the ones the program publishes and compares; only authorizedAlways lets the
// program have locations.
enum class LocationAuthorizationStatus {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

enum class LocationAccuracy {
    best,
    reduced, // approximate: roughly the city
};

struct Location {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Location&) const = default;
};

// One client of the location service, with its own requests and its own notifications. Every signal
// is emitted on the main thread, always after the call that caused it has returned:
// `didChangeAuthorization` whenever the program's authorisation changes (not when the manager is
// made), `didUpdateLocations` with the answer to a location request (the latest last),
// `didFailWithError` when a request cannot be answered. A GeoClue backend starts a client for each
// single request and stops it after the first fix.
class LocationManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
    virtual void setDesiredAccuracy(LocationAccuracy accuracy) = 0;
    // Shows the system's prompt only while the status is not determined.
    virtual void requestWhenInUseAuthorization() = 0;
    // One location, delivered once through `didUpdateLocations` or `didFailWithError`.
    virtual void requestLocation() = 0;

Q_SIGNALS:
    void didChangeAuthorization();
    void didUpdateLocations(const QList<quorvel::platform::Location>& locations);
    void didFailWithError(const QString& error);
};

} // namespace quorvel::platform

Q_DECLARE_METATYPE(quorvel::platform::Location)
