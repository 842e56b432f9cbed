#pragma once

#include "foundation/RepeatingTimer.h"
#include "settings/PermissionRow.h"

#include <QWidget>

namespace quorvel {

class AppSettings;
class PermissionRequester;

namespace platform {
class AccessibilityTrust;
enum class EventAuthorizationStatus;
enum class LocationAuthorizationStatus;
}

// The welcome flow's permission card: calendar, location and Accessibility, each with "Grant…" while
// it has not been decided. While on screen it looks again every 2 s, so a grant made in the desktop's
// settings shows up without a click.
class OnboardingPermissions : public QWidget {
    Q_OBJECT
public:
    OnboardingPermissions(AppSettings& settings, PermissionRequester& permissions, platform::AccessibilityTrust& trust,
                          QWidget* parent = nullptr);

    PermissionRow* calendarRow() const { return calendar_; }
    PermissionRow* locationRow() const { return location_; }
    PermissionRow* accessibilityRow() const { return accessibility_; }

    PermissionRow::State calendarState(platform::EventAuthorizationStatus status) const;
    PermissionRow::State locationState(platform::LocationAuthorizationStatus status, bool granted) const;
    PermissionRow::State accessibilityState(bool trusted) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refreshRows();

    PermissionRequester& permissions_;
    platform::AccessibilityTrust& trust_;
    bool accessibilityTrusted_;
    PermissionRow* calendar_;
    PermissionRow* location_;
    PermissionRow* accessibility_;
    RepeatingTimer poll_;
};

} // namespace quorvel
