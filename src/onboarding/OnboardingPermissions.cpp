/*
 * Turns each permission's current status into a row state: a status, a text and, where there is
 * something to ask for, an action with its button label. Calendar and location rows are rebuilt
 * when the requester signals a change. Accessibility trust is read by a poll that runs between
 * show and hide, and the last answer is cached for rebuilds in between.
 */
#include "onboarding/OnboardingPermissions.h"

#include "design/SymbolName.h"
#include "onboarding/SurfaceCard.h"
#include "platform/AccessibilityTrust.h"
#include "platform/CalendarStore.h"
#include "platform/LocationManager.h"
#include "services/PermissionRequester.h"
#include "settings/SettingsDivider.h"

#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr double kCardRadius = 12;
const QString kGrant = QStringLiteral("Grant\u2026");
const QString kDenied = QStringLiteral("Denied. You can allow it later in the desktop's privacy settings.");
} // namespace

// The initialisers depend on the order of the members' declaration: the references and the cached
// trust come before the rows, whose states are computed from them.
OnboardingPermissions::OnboardingPermissions(AppSettings& settings, PermissionRequester& permissions,
                                             platform::AccessibilityTrust& trust, QWidget* parent)
    : QWidget(parent)
    , permissions_(permissions)
    , trust_(trust)
    , accessibilityTrusted_(trust.isProcessTrusted())
    , calendar_(new PermissionRow(QStringLiteral("Calendar"), "calendar"_sym,
                                  calendarState(permissions.calendarStatus()), settings))
    , location_(new PermissionRow(QStringLiteral("Location"), "location"_sym,
                                  locationState(permissions.locationStatus(), permissions.locationGranted()), settings))
    , accessibility_(new PermissionRow(QStringLiteral("Accessibility"), "hand.raised"_sym,
                                       accessibilityState(accessibilityTrusted_), settings))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SurfaceCard(settings, kCardRadius);
    card->column()->addWidget(calendar_);
    card->column()->addWidget(new SettingsDivider);
    card->column()->addWidget(location_);
    card->column()->addWidget(new SettingsDivider);
    card->column()->addWidget(accessibility_);
    outer->addWidget(card);
    // Either signal refreshes the whole card; trust has no signal here and relies on the poll.
    connect(&permissions_, &PermissionRequester::calendarStatusChanged, this, [this] { refreshRows(); });
    connect(&permissions_, &PermissionRequester::locationStatusChanged, this, [this] { refreshRows(); });
}

// Full access and denial are the two special cases; any other status falls through to the Grant
// button. The other two states carry an empty action and label.
PermissionRow::State OnboardingPermissions::calendarState(platform::EventAuthorizationStatus status) const
{
    using Status = platform::EventAuthorizationStatus;
    if (status == Status::fullAccess)
        return {PermissionRow::Status::granted, QStringLiteral("Shows your next event in the panel. Nothing leaves your computer."), {}, {}};
    if (status == Status::denied)
        return {PermissionRow::Status::denied, kDenied, {}, {}};
    // The action calls back through this widget, so a returned state must not be invoked after the
    // widget is gone.
    return {PermissionRow::Status::notDetermined,
            QStringLiteral("Shows your next event in the panel. Nothing leaves your computer."),
            [this] { permissions_.requestCalendar(); }, kGrant};
}

PermissionRow::State OnboardingPermissions::locationState(platform::LocationAuthorizationStatus status, bool granted) const
{
    const QString purpose =
        QStringLiteral("Used at reduced accuracy for local weather \u2014 roughly your city, not your address.");
    // Tested before the status, so a grant wins whatever the status says.
    if (granted)
        return {PermissionRow::Status::granted, purpose, {}, {}};
    if (status == platform::LocationAuthorizationStatus::denied)
        return {PermissionRow::Status::denied, kDenied, {}, {}};
    return {PermissionRow::Status::notDetermined, purpose, [this] { permissions_.requestLocation(); }, kGrant};
}

PermissionRow::State OnboardingPermissions::accessibilityState(bool trusted) const
{
    const QString purpose = QStringLiteral(
        "Lets Quorvel show volume and brightness in the notch instead of the desktop's on-screen display.");
    // Trust is a plain yes or no, so a refusal cannot be told from a question not yet asked, and
    // the row keeps offering Grant instead of showing a denial.
    if (trusted)
        return {PermissionRow::Status::granted, purpose, {}, {}};
    // The answer comes back through the poll.
    return {PermissionRow::Status::notDetermined, purpose, [this] { trust_.isProcessTrustedWithPrompt(); }, kGrant};
}

void OnboardingPermissions::refreshRows()
{
    calendar_->setState(calendarState(permissions_.calendarStatus()));
    location_->setState(locationState(permissions_.locationStatus(), permissions_.locationGranted()));
    // Uses the cached answer and does not query the platform again; only the constructor and the
    // poll update it.
    accessibility_->setState(accessibilityState(accessibilityTrusted_));
}

void OnboardingPermissions::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A repeated show event keeps the poll that is already running.
    if (poll_)
        return;
    poll_ = permissions_.pollStatuses(this, [this] {
        // The cache is updated before the row, so that a later refreshRows() does not bring back
        // the old answer.
        accessibilityTrusted_ = trust_.isProcessTrusted();
        accessibility_->setState(accessibilityState(accessibilityTrusted_));
    });
}

void OnboardingPermissions::hideEvent(QHideEvent* event)
{
    // Ends the poll while the card is out of sight; the next show event starts a new one.
    poll_.stop();
    QWidget::hideEvent(event);
}

} // namespace quorvel
