#pragma once

#include "notch/HotKeyCombo.h"
#include "notch/HotKeyManager.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class GlassButton;
class MenuPicker;
class SettingsDivider;
class SettingsNote;
class SettingsReveal;
class SettingsRow;
class SettingsSliderRow;

// The settings' first page: starting at login, the global shortcut (with a warning when another
// program holds it or the session offers none), where the panel opens, and the welcome screen again. Every control writes its
// preference at once; the rest of the program follows through its own subscriptions.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    GeneralTab(AppSettings& settings, HotKeyManager& hotKeys, AccessibilityPreferences& a11y,
               std::function<void()> onReposition, std::function<void()> onShowWelcome, QWidget* parent = nullptr);

    // The hint under "Combination" for a shortcut the desktop often takes, else none.
    static std::optional<QString> combinationHint(HotKeyCombo combo);
    static QString conflictWarning(HotKeyCombo combo);
    // The warning under the combination for a refused or impossible registration, else none.
    static std::optional<QString> shortcutWarning(HotKeyCombo combo, HotKeyManager::Standing standing);
    // The offset as whole points, truncated towards zero ("-37 pt").
    static QString offsetLabel(double offset);

    SettingsRow* combinationRow() const { return combinationRow_; }
    MenuPicker* combinationPicker() const { return combinationPicker_; }
    SettingsNote* conflictNote() const { return conflictNote_; }
    SettingsSliderRow* offsetRow() const { return offsetRow_; }
    SettingsSliderRow* widthRow() const { return widthRow_; }
    GlassButton* centerButton() const { return centerButton_; }
    GlassButton* moveHereButton() const { return moveHereButton_; }
    GlassButton* showWelcomeButton() const { return showWelcomeButton_; }

private:
    QWidget* startupSection();
    QWidget* shortcutSection();
    QWidget* placementSection();
    QWidget* onboardingSection();
    GlassButton* button(const QString& title, std::function<void()> action);
    void refreshShortcut(bool animated);

    AppSettings& settings_;
    HotKeyManager& hotKeys_;
    AccessibilityPreferences& a11y_;
    std::function<void()> onReposition_;
    std::function<void()> onShowWelcome_;
    SettingsReveal* combination_ = nullptr;
    SettingsReveal* conflict_ = nullptr;
    SettingsRow* combinationRow_ = nullptr;
    MenuPicker* combinationPicker_ = nullptr;
    SettingsNote* conflictNote_ = nullptr;
    SettingsSliderRow* offsetRow_ = nullptr;
    SettingsSliderRow* widthRow_ = nullptr;
    GlassButton* centerButton_ = nullptr;
    GlassButton* moveHereButton_ = nullptr;
    GlassButton* showWelcomeButton_ = nullptr;
};

} // namespace quorvel
