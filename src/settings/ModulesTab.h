#pragma once

#include "foundation/RepeatingTimer.h"
#include "settings/PermissionRow.h"

#include <QWidget>

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class SettingsDivider;
class SettingsReveal;
class SettingsToggleList;

namespace platform {
class AccessibilityTrust;
}

// The settings' module switches: what the panel shows, the tools column, and the announcements in
// the notch. While the volume and brightness readout is on, a row tells whether the media keys can be
// taken, re-read every 2 s while it is on screen.
class ModulesTab : public QWidget {
    Q_OBJECT
public:
    static constexpr double trustPollSeconds = 2.0;

    ModulesTab(AppSettings& settings, AccessibilityPreferences& a11y, platform::AccessibilityTrust& trust,
               QWidget* parent = nullptr);

    // What the Accessibility row shows for one trust reading (its action is the system's prompt).
    static PermissionRow::State accessibilityState(bool trusted, std::function<void()> prompt);

    bool trusted() const { return trusted_; }
    bool isPolling() const { return trustPoll_.isRunning(); }
    PermissionRow* accessibilityNote() const { return accessibilityNote_; }
    SettingsDivider* accessibilityDivider() const { return accessibilityDivider_; }
    SettingsReveal* accessibilityReveal() const { return accessibilityReveal_; }
    SettingsToggleList* panelModules() const { return panelModules_; }
    SettingsToggleList* tools() const { return tools_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* panelSection();
    QWidget* toolsSection();
    QWidget* announcementsSection();
    void refreshAccessibility(bool animated);
    void updatePoll();
    void readTrust();

    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    platform::AccessibilityTrust& trust_;
    bool trusted_;
    SettingsToggleList* panelModules_ = nullptr;
    SettingsToggleList* tools_ = nullptr;
    SettingsDivider* accessibilityDivider_ = nullptr;
    SettingsReveal* accessibilityReveal_ = nullptr;
    PermissionRow* accessibilityNote_ = nullptr;
    RepeatingTimer trustPoll_;
};

} // namespace quorvel
