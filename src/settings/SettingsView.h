#pragma once

#include "design/AnimatedValue.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class HotKeyManager;
class PermissionRequester;
class SettingsPane;
class SettingsTabBar;
class UpdateChecker;

namespace platform {
class AccessibilityTrust;
class ApplicationShell;
class Workspace;
} // namespace platform

// The settings window's whole content, 560 × 640: five tabs over a scrolling page. Each time it
// appears it opens on its initial tab. Changing tab slides the new page in from the side the tab
// lies on (a plain fade under Reduce Motion) while the selection pill travels; the new page's cards
// cascade in again.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    enum class Tab { general, modules, appearance, permissions, about };

    // The models and services the pages read and drive.
    struct Services {
        AppSettings& settings;
        AccessibilityPreferences& a11y;
        HotKeyManager& hotKeys;
        PermissionRequester& permissions;
        platform::AccessibilityTrust& trust;
        UpdateChecker& updates;
        platform::ApplicationShell& shell;
        platform::Workspace& workspace;

        // The process-wide ones.
        static Services shared();
    };

    static constexpr int width = 560;
    static constexpr int height = 640;

    SettingsView(const Services& services, std::function<void()> onReposition, std::function<void()> onShowWelcome,
                 Tab initialTab = Tab::general, QWidget* parent = nullptr);

    static QList<Tab> allTabs();
    static QString rawValue(Tab tab);
    static std::optional<Tab> fromRawValue(const QString& raw);
    static QString title(Tab tab);
    static QString symbol(Tab tab);

    Tab tab() const { return tab_; }
    bool travellingForward() const { return travellingForward_; }
    // Changes the tab; nothing happens when it is the selected one.
    void select(Tab tab);
    // The page on show now.
    QWidget* page() const { return page_; }
    SettingsTabBar* tabBar() const { return tabBar_; }
    QScrollArea* pane() const { return pane_; }
    // Whether a page change is still moving.
    bool isTransitioning() const { return transition_.isAnimating(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makePage(Tab tab);
    void showPage(bool animated);
    void layoutPane();

    Services services_;
    std::function<void()> onReposition_;
    std::function<void()> onShowWelcome_;
    Tab initialTab_;
    Tab tab_ = Tab::general;
    bool travellingForward_ = true;
    bool appearedBefore_ = false;
    SettingsTabBar* tabBar_;
    QScrollArea* pane_;
    SettingsPane* host_;
    QPointer<QWidget> page_;
    AnimatedValue transition_{1};
};

} // namespace quorvel
