#pragma once

#include <QRect>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace quorvel {

class AppSettings;
class UpdateChecker;

// The tray icon's panel: quick switches for the most used modules, launch at login, the update when
// one is out, and the ways into the settings, re-placing the notch and quitting. Its commands only
// call their callbacks; the panel stays open until a click outside or Escape.
class SettingsMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 268;

    SettingsMenuView(AppSettings& settings, UpdateChecker& updates, std::function<void()> onReposition,
                     std::function<void()> onOpenSettings, std::function<void()> onQuit, QWidget* parent = nullptr);

    // The command row titled `title`, if shown.
    QAbstractButton* command(const QString& title) const;
    // Where the panel of `size` goes: under (or over) the tray icon at `icon` when the tray tells,
    // else at the pointer; always inside `screen`.
    static QPoint placement(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& screen);

private:
    QWidget* header();
    QWidget* switches();
    QWidget* commands();
    void showUpdate(const std::optional<QString>& version);

    AppSettings& settings_;
    UpdateChecker& updates_;
    std::function<void()> onReposition_;
    std::function<void()> onOpenSettings_;
    std::function<void()> onQuit_;
    QVBoxLayout* commandColumn_ = nullptr;
    QAbstractButton* updateRow_ = nullptr;
};

} // namespace quorvel
