/*
 * Turns the state of three system permissions into rows, and a click on a row's button into a
 * request or a trip to the system's settings. Each status is mapped to a plain Reading, and
 * state() turns that into what the row takes, wrapping its Action in a closure over run(). The
 * rows are created once, during construction, and updated in place from then on. Calendar and
 * location changes arrive as signals from the requester, while the accessibility flag is cached
 * here and re-read by the poll that runs between showEvent() and hideEvent().
 */
#include "settings/PermissionsTab.h"

#include "design/SymbolName.h"
#include "platform/AccessibilityTrust.h"
#include "services/PermissionRequester.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsText.h"
#include "settings/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {
using Status = PermissionRow::Status;
using EventStatus = platform::EventAuthorizationStatus;
using LocationStatus = platform::LocationAuthorizationStatus;

const QString kGrant = QStringLiteral("Grant…");
const QString kOpenSettings = QStringLiteral("Open Settings…");
constexpr int kDisclosurePadding = 12;
constexpr int kDisclosureSpacing = 8;
constexpr double kDisclosureSymbol = 12;
} // namespace

// The text promises exactly two kinds of request, so code that adds a third makes it untrue until
// it is changed too.
const QString PermissionsTab::disclosure = QStringLiteral(
    "Quorvel has no account and no analytics. It makes two kinds of network request: fetching the weather for your "
    "approximate location, and asking GitHub once a day whether a newer release exists. Both can be switched off. "
    "Everything else stays on this computer.");

PermissionsTab::PermissionsTab(PermissionRequester& permissions, platform::AccessibilityTrust& trust, AppSettings& settings,
                               AccessibilityPreferences& a11y, QWidget* parent)
    : QWidget(parent)
    , permissions_(permissions)
    , trust_(trust)
    , settings_(settings)
    , a11y_(a11y)
    , accessibilityTrusted_(trust.isProcessTrusted())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(settingsStyle::pageSpacing);
    // Needs accessibilityTrusted_, which the initialiser list has already read, for the first
    // content of the accessibility row.
    layout->addWidget(permissionsSection());
    layout->addWidget(disclosureSection());
    layout->addStretch(1);
    // Connected only after permissionsSection() has set the row pointers, since refresh() uses
    // them unchecked. Having the tab as context ends both connections when it is destroyed.
    connect(&permissions_, &PermissionRequester::calendarStatusChanged, this, [this] { refresh(); });
    connect(&permissions_, &PermissionRequester::locationStatusChanged, this, [this] { refresh(); });
}

// Trust is a plain yes or no, so a refusal can't be told from never having been asked. Both read
// as notDetermined with a Grant button, and this mapping never gives denied.
PermissionsTab::Reading PermissionsTab::accessibility(bool trusted)
{
    if (trusted)
        return {Status::granted,
                QStringLiteral("Granted. Volume and brightness show in the notch instead of the desktop's on-screen display."),
                std::nullopt, QString()};
    return {Status::notDetermined,
            QStringLiteral("Lets Quorvel catch the volume and brightness keys first, so it can replace the desktop's "
                           "on-screen display. Without it, the desktop keeps drawing its own and Quorvel stays out of the way."),
            Action::promptAccessibility, kGrant};
}

PermissionsTab::Reading PermissionsTab::calendar(EventStatus status)
{
    switch (status) {
    // A restricted calendar shares the text and button of a denied one: another request would not
    // help in either case, so the button leads to the settings.
    case EventStatus::restricted:
    case EventStatus::denied:
        return {Status::denied,
                QStringLiteral("Denied. The desktop won't ask again, so this has to be changed in the desktop's privacy "
                               "settings for calendars."),
                Action::openCalendarSettings, kOpenSettings};
    case EventStatus::fullAccess:
        return {Status::granted, QStringLiteral("Granted. Your next event shows in the panel."), std::nullopt, QString()};
    // Write-only access can't read events, so it doesn't count as granted: the row looks as if
    // nothing had been asked yet, and its button requests access.
    case EventStatus::notDetermined:
    case EventStatus::writeOnly:
        break;
    }
    // Placed after the switch, so that a value outside the listed cases also gets a usable row
    // with the request button.
    return {Status::notDetermined, QStringLiteral("Shows your next event in the panel. Nothing leaves your computer."),
            Action::requestCalendar, kGrant};
}

PermissionsTab::Reading PermissionsTab::location(LocationStatus status)
{
    // Shared by the two notDetermined readings, which have the same text but differ in their
    // button.
    const QString purpose =
        QStringLiteral("Used at reduced accuracy to fetch local weather — roughly your city, not your address.");
    switch (status) {
    case LocationStatus::notDetermined:
        break;
    case LocationStatus::restricted:
    case LocationStatus::denied:
        return {Status::denied,
                QStringLiteral("Denied. The desktop won't ask again, so this has to be changed in the desktop's privacy "
                               "settings for location services."),
                Action::openLocationSettings, kOpenSettings};
    case LocationStatus::authorizedAlways:
        return {Status::granted, QStringLiteral("Granted. Local conditions show in the panel header."), std::nullopt, QString()};
    // Only authorizedAlways counts as granted on this page, so access limited to use of the app
    // still leaves a button in the row.
    case LocationStatus::authorizedWhenInUse:
        // The system will not ask again from here, so asking would do nothing: send the user to the
        // settings where the grant can be widened.
        return {Status::notDetermined, purpose, Action::openLocationSettings, kOpenSettings};
    }
    return {Status::notDetermined, purpose, Action::requestLocation, kGrant};
}

// With no Action the function stays empty, which tells the row to show no button. Otherwise the
// closure copies the Action but holds the tab by plain pointer, so it may be called only while the
// tab exists.
PermissionRow::State PermissionsTab::state(const Reading& reading)
{
    std::function<void()> action;
    if (reading.action)
        action = [this, which = *reading.action] { run(which); };
    return {reading.status, reading.rationale, action, reading.actionTitle};
}

// No case touches a row: each only starts a request or opens a page, and the row changes later,
// through a status signal or the poll.
void PermissionsTab::run(Action action)
{
    switch (action) {
    case Action::promptAccessibility:
        // The answer is ignored; the poll sees a grant.
        trust_.isProcessTrustedWithPrompt();
        return;
    case Action::requestCalendar:
        permissions_.requestCalendar();
        return;
    case Action::openCalendarSettings:
        PermissionRequester::openPrivacySettings(PermissionRequester::calendarsAnchor);
        return;
    case Action::requestLocation:
        permissions_.requestLocation();
        return;
    case Action::openLocationSettings:
        PermissionRequester::openPrivacySettings(PermissionRequester::locationServicesAnchor);
        return;
    }
}

// Sets the three row pointers that refresh() and the poll's callback use, so it has to run before
// either of them can.
QWidget* PermissionsTab::permissionsSection()
{
    auto* section = new SettingsSection(QStringLiteral("Permissions"), std::nullopt, settings_, a11y_);
    accessibilityRow_ = new PermissionRow(QStringLiteral("Accessibility"), "hand.raised"_sym,
                                          state(accessibility(accessibilityTrusted_)), settings_);
    calendarRow_ = new PermissionRow(QStringLiteral("Calendar"), "calendar"_sym, state(calendar(permissions_.calendarStatus())),
                                     settings_);
    locationRow_ = new PermissionRow(QStringLiteral("Location"), "location"_sym,
                                     state(location(permissions_.locationStatus())), settings_);
    // Dividers stand between rows only, so a row added at the end needs one in front of it.
    section->add(accessibilityRow_);
    section->add(new SettingsDivider);
    section->add(calendarRow_);
    section->add(new SettingsDivider);
    section->add(locationRow_);
    return section;
}

QWidget* PermissionsTab::disclosureSection()
{
    auto* section = new SettingsSection(std::nullopt, std::nullopt, settings_, a11y_);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(kDisclosurePadding, kDisclosurePadding, kDisclosurePadding, kDisclosurePadding);
    layout->setSpacing(kDisclosureSpacing);
    // Aligned to the top so that the symbol stays beside the first line when the text wraps. The
    // text's stretch of 1 gives it the remaining width.
    layout->addWidget(new SymbolView("lock.shield"_sym, kDisclosureSymbol), 0, Qt::AlignTop);
    layout->addWidget(new SettingsText(disclosure, settingsStyle::font(settingsStyle::detailSize), SettingsText::Tone::secondary), 1);
    section->add(line);
    return section;
}

// Rewrites all three rows whichever signal came. The calendar and location statuses are read from
// the requester, but accessibility uses the cached flag, which may be as old as the last poll.
void PermissionsTab::refresh()
{
    accessibilityRow_->setState(state(accessibility(accessibilityTrusted_)));
    calendarRow_->setState(state(calendar(permissions_.calendarStatus())));
    locationRow_->setState(state(location(permissions_.locationStatus())));
}

void PermissionsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second show event with no hide in between keeps the running poll and doesn't start another
    // beside it.
    if (poll_.isRunning())
        return;
    // Held in poll_ so that hideEvent() can stop it. The callback updates the accessibility row
    // alone; the other two rows change only through refresh().
    poll_ = permissions_.pollStatuses(this, [this] {
        accessibilityTrusted_ = trust_.isProcessTrusted();
        accessibilityRow_->setState(state(accessibility(accessibilityTrusted_)));
    });
}

void PermissionsTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    poll_.stop();
}

} // namespace quorvel
