#pragma once

#include "design/Animation.h"
#include "notch/PanelModels.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class AppSettings;
class FocusedContentSwap;
class HeaderRow;
class SwitcherPill;

// The expanded panel in the "One at a time" layout: the header row, one module below it, and, with
// two or more modules on, a row of pills that switch between them. A pill's pick outlasts a countdown
// or media starting; a module switched off gives way to the rules below the pick.
class FocusedContent : public QWidget {
    Q_OBJECT
public:
    enum class Module { media, calendar, shelf, clipboard, timer };

    static constexpr int spacing = 8;
    static constexpr int pillSpacing = 4;

    FocusedContent(const PanelModels& models, AppSettings& settings, QWidget* parent = nullptr);

    static QList<Module> allModules();
    static QString rawValue(Module module);
    // No module for any other text.
    static std::optional<Module> moduleFromRawValue(const QString& text);
    static QString symbol(Module module);
    static QString helpText(Module module);

    struct Inputs {
        std::optional<Module> focus;
        QList<Module> available;
        bool showTimer = false;
        bool countdownActive = false; // running or paused
        bool showMedia = false;
        bool isPlaying = false;
    };
    // The module shown: the pick while it is on, else a countdown, else playing media, else the
    // first module on, else media.
    static Module resolvedFocus(const Inputs& inputs);
    static QList<Module> available(const AppSettings& settings);

    Module resolvedFocus() const;
    const std::optional<Module>& focus() const { return focus_; }
    // What a pill does.
    void pick(Module module);

    HeaderRow* header() const { return header_; }
    QWidget* moduleView() const { return moduleView_; }
    std::optional<Module> shownModule() const { return shownModule_; }
    QList<SwitcherPill*> pills() const { return pills_; }
    const FocusedContentSwap& swap() const { return *swap_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A pick swaps the module on its spring; any other change swaps it at once.
    void refresh(const std::optional<Animation>& swapAnimation = std::nullopt);
    void rebuildSwitcher(const QList<Module>& modules, Module shown);
    void showModule(Module module, const std::optional<Animation>& swapAnimation);
    void placeModuleView();
    QWidget* makeModuleView(Module module);

    PanelModels models_;
    AppSettings& settings_;
    std::optional<Module> focus_;
    QVBoxLayout* layout_;
    HeaderRow* header_;
    QWidget* moduleSlot_;
    QWidget* moduleView_ = nullptr;
    FocusedContentSwap* swap_;
    std::optional<Module> shownModule_;
    QWidget* switcher_ = nullptr;
    QList<Module> switcherModules_;
    QList<SwitcherPill*> pills_;
};

} // namespace quorvel
