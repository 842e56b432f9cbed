#pragma once

#include "foundation/RepeatingTimer.h"
#include "platform/CalendarStore.h"
#include "platform/LocationManager.h"
#include "settings/PermissionRow.h"

#include <QWidget>

#include <optional>

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class PermissionRequester;

namespace platform {
class AccessibilityTrust;
}

// The settings' Access page: the three permissions the program can use, what each is for, whether
// it is granted and the one thing to do about it, and what the program sends over the network. It
// re-reads every status every 2 s while it is on screen, and only then.
class PermissionsTab : public QWidget {
    Q_OBJECT
public:
    // What a row's button does.
    enum class Action { promptAccessibility, requestCalendar, openCalendarSettings, requestLocation, openLocationSettings };

    // A row's content for one reading.
    struct Reading {
        PermissionRow::Status status;
        QString rationale;
        std::optional<Action> action;
        QString actionTitle;

        bool operator==(const Reading&) const = default;
    };

    static const QString disclosure;

    PermissionsTab(PermissionRequester& permissions, platform::AccessibilityTrust& trust, AppSettings& settings,
                   AccessibilityPreferences& a11y, QWidget* parent = nullptr);

    static Reading accessibility(bool trusted);
    static Reading calendar(platform::EventAuthorizationStatus status);
    static Reading location(platform::LocationAuthorizationStatus status);

    PermissionRow* accessibilityRow() const { return accessibilityRow_; }
    PermissionRow* calendarRow() const { return calendarRow_; }
    PermissionRow* locationRow() const { return locationRow_; }
    bool isPolling() const { return poll_.isRunning(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* permissionsSection();
    QWidget* disclosureSection();
    PermissionRow::State state(const Reading& reading);
    void run(Action action);
    void refresh();

    PermissionRequester& permissions_;
    platform::AccessibilityTrust& trust_;
    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    bool accessibilityTrusted_;
    PermissionRow* accessibilityRow_ = nullptr;
    PermissionRow* calendarRow_ = nullptr;
    PermissionRow* locationRow_ = nullptr;
    RepeatingTimer poll_;
};

} // namespace quorvel
