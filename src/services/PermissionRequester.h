#pragma once

#include "foundation/RepeatingTimer.h"
#include "platform/CalendarStore.h"
#include "platform/LocationManager.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace quorvel {

// The calendar and location permissions: publishes both statuses, asks for them on the user's
// request, and opens the system's privacy settings when the system will not ask again. One per
// process (`shared()`); permission views re-read the statuses every 2 s while they are on screen
// (`pollStatuses`). Both statuses change on the main thread only, and every assignment is published,
// changed or not; subscribers remove duplicates.
class PermissionRequester : public QObject {
    Q_OBJECT
    Q_PROPERTY(quorvel::platform::EventAuthorizationStatus calendarStatus READ calendarStatus NOTIFY calendarStatusChanged)
    Q_PROPERTY(quorvel::platform::LocationAuthorizationStatus locationStatus READ locationStatus NOTIFY locationStatusChanged)

public:
    static constexpr double statusPollSeconds = 2.0;
    static inline const QString calendarsAnchor = QStringLiteral("Privacy_Calendars");
    static inline const QString locationServicesAnchor = QStringLiteral("Privacy_LocationServices");

    // The process-wide requester, made on first use from the installed CalendarStore and
    // LocationServices; released before the backends go.
    static PermissionRequester& shared();

    // A requester of its own (tests); reads the current statuses and follows the location manager.
    explicit PermissionRequester(QObject* parent = nullptr);
    ~PermissionRequester() override;

    platform::EventAuthorizationStatus calendarStatus() const { return calendarStatus_; }
    platform::LocationAuthorizationStatus locationStatus() const { return locationStatus_; }
    // Only "always" counts; when-in-use does not.
    bool locationGranted() const;

    // Asks for full access to events unless it is granted; the statuses are re-read once answered.
    void requestCalendar();
    // Asks for when-in-use location access while the status is not determined; else the system would
    // not prompt again, so nothing happens.
    void requestLocation();
    // Re-reads both statuses and publishes them.
    void refresh();

    // Re-reads the statuses every 2 s for as long as the returned timer lives and `context` exists;
    // `beforeEachRefresh`, when given, runs first on every tick (a view's own Accessibility reading).
    RepeatingTimer pollStatuses(QObject* context, std::function<void()> beforeEachRefresh = {});

    // Opens the system's privacy settings at `anchor` (calendarsAnchor, locationServicesAnchor).
    static void openPrivacySettings(const QString& anchor);
    // The URL openPrivacySettings hands to the workspace.
    static QUrl privacySettingsUrl(const QString& anchor);

Q_SIGNALS:
    void calendarStatusChanged(quorvel::platform::EventAuthorizationStatus status);
    void locationStatusChanged(quorvel::platform::LocationAuthorizationStatus status);

private:
    void locationManagerDidChangeAuthorization();
    void setCalendarStatus(platform::EventAuthorizationStatus status);
    void setLocationStatus(platform::LocationAuthorizationStatus status);

    platform::EventAuthorizationStatus calendarStatus_;
    platform::LocationAuthorizationStatus locationStatus_;
    std::unique_ptr<platform::LocationManager> locationManager_;
};

} // namespace quorvel
