/*
 * Mirrors the calendar and location authorization held by the platform backends and turns it into
 * Qt signals. Fresh values come in three ways: the answer to a calendar request, the location
 * manager's change signal, and the poll timer. The first two are passed through the main queue
 * before they touch the object. The backend's current status is what gets published, not the value
 * a callback carries, so a late callback still ends with the present status.
 */
#include "services/PermissionRequester.h"

#include "foundation/MainQueue.h"
#include "platform/BackendScope.h"
#include "platform/LocationServices.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"

#include <QPointer>
#include <QUrl>

namespace quorvel {

namespace {

const QString privacySettingsBase = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?");

platform::CalendarStore& eventStore()
{
    return platform::get<platform::CalendarStore>();
}

} // namespace

PermissionRequester& PermissionRequester::shared()
{
    return platform::sharedInstance<PermissionRequester>([] { return std::make_unique<PermissionRequester>(); });
}

PermissionRequester::PermissionRequester(QObject* parent)
    : QObject(parent),
      calendarStatus_(eventStore().authorizationStatus()),
      locationManager_(platform::get<platform::LocationServices>().makeManager())
{
    // Members are initialised in declaration order and locationStatus_ comes before
    // locationManager_, so the manager can only be asked here in the body. Plain assignment emits
    // no signal.
    locationStatus_ = locationManager_->authorizationStatus();
    connect(locationManager_.get(), &platform::LocationManager::didChangeAuthorization, this,
            [this] { locationManagerDidChangeAuthorization(); });
}

PermissionRequester::~PermissionRequester() = default;

bool PermissionRequester::locationGranted() const
{
    return locationStatus_ == platform::LocationAuthorizationStatus::authorizedAlways;
}

void PermissionRequester::requestCalendar()
{
    if (calendarStatus_ == platform::EventAuthorizationStatus::fullAccess)
        return;
    QPointer<PermissionRequester> requester(this);
    // The granted flag and the error text are ignored, since refresh() reads the outcome from the
    // store itself. The guarded pointer covers a requester destroyed while the system prompt is
    // still open.
    eventStore().requestFullAccessToEvents([requester](bool, const std::optional<QString>&) {
        mainQueue::async(requester.data(), [requester] {
            if (requester)
                requester->refresh();
        });
    });
}

void PermissionRequester::requestLocation()
{
    if (locationStatus_ == platform::LocationAuthorizationStatus::notDetermined)
        locationManager_->requestWhenInUseAuthorization();
}

void PermissionRequester::refresh()
{
    setCalendarStatus(eventStore().authorizationStatus());
    setLocationStatus(locationManager_->authorizationStatus());
}

RepeatingTimer PermissionRequester::pollStatuses(QObject* context, std::function<void()> beforeEachRefresh)
{
    QPointer<PermissionRequester> requester(this);
    // The hook runs even after the requester is gone; only the refresh is then skipped.
    return RepeatingTimer::every(statusPollSeconds, context, [requester, beforeEachRefresh = std::move(beforeEachRefresh)] {
        if (beforeEachRefresh)
            beforeEachRefresh();
        if (requester)
            requester->refresh();
    });
}

void PermissionRequester::openPrivacySettings(const QString& anchor)
{
    const QUrl url = privacySettingsUrl(anchor);
    if (url.isValid())
        platform::get<platform::Workspace>().openUrl(url);
}

QUrl PermissionRequester::privacySettingsUrl(const QString& anchor)
{
    // The anchor becomes the query, as in "...security?Privacy_Calendars". Strict parsing turns an
    // anchor with illegal characters into an invalid URL, which openPrivacySettings() then does
    // not open.
    return QUrl(privacySettingsBase + anchor, QUrl::StrictMode);
}

void PermissionRequester::locationManagerDidChangeAuthorization()
{
    QPointer<PermissionRequester> requester(this);
    mainQueue::async(this, [requester] {
        if (requester)
            requester->setLocationStatus(requester->locationManager_->authorizationStatus());
    });
}

// Every assignment is published, also when the status is unchanged.
void PermissionRequester::setCalendarStatus(platform::EventAuthorizationStatus status)
{
    // Stored before the signal, so a slot that reads the property sees the new value.
    calendarStatus_ = status;
    Q_EMIT calendarStatusChanged(calendarStatus_);
}

void PermissionRequester::setLocationStatus(platform::LocationAuthorizationStatus status)
{
    locationStatus_ = status;
    Q_EMIT locationStatusChanged(locationStatus_);
}

} // namespace quorvel
