#pragma once

#include <QUrl>
#include <QWidget>

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class GlassButton;
class SettingsRow;
class UpdateChecker;
class UpdateRow;

namespace platform {
class ApplicationShell;
class Workspace;
} // namespace platform

// The settings' About page: who the program is, the update check and its automatic toggle, links to
// its web pages, and quitting.
class AboutTab : public QWidget {
    Q_OBJECT
public:
    struct Link {
        QString title;
        QString symbol;
        QUrl url;
    };

    AboutTab(AppSettings& settings, AccessibilityPreferences& a11y, UpdateChecker& updates,
             platform::ApplicationShell& shell, platform::Workspace& workspace, QWidget* parent = nullptr);

    // The running version, "1.0" when the build does not tell.
    static QString version(const QString& buildVersion);
    static QList<Link> links();

    UpdateRow* updateRow() const { return updateRow_; }
    QList<SettingsRow*> linkRows() const { return linkRows_; }
    GlassButton* quitButton() const { return quitButton_; }

private:
    QWidget* identitySection();
    QWidget* updatesSection(UpdateChecker& updates);
    QWidget* linksSection();
    QWidget* quitSection();

    AppSettings& settings_;
    AccessibilityPreferences& a11y_;
    platform::ApplicationShell& shell_;
    platform::Workspace& workspace_;
    UpdateRow* updateRow_ = nullptr;
    QList<SettingsRow*> linkRows_;
    GlassButton* quitButton_ = nullptr;
};

} // namespace quorvel
