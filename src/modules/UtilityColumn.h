#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace quorvel {

class AppSettings;
class ClipboardClearButton;
class ClipboardManager;
class TimerCancelButton;
class TimerModel;
class TrayClearButton;
class TrayDragAllPill;
class TrayModel;
class UtilityTab;

// The right-hand column of the side-by-side layout: the shelf, the clipboard history and the timer
// that are switched on, one at a time in their compact form. With two or three of them a row of tabs
// switches between them and carries the shown tool's actions; a single tool shows alone with its own
// header. A countdown starting switches the column to the timer. The picked tab lives only as long
// as the column.
class UtilityColumn : public QWidget {
    Q_OBJECT
public:
    enum class Tool { shelf, clipboard, timer };

    static constexpr int tabRowHeight = 16;

    UtilityColumn(TrayModel& tray, ClipboardManager& clipboard, TimerModel& timer, AppSettings& settings,
                  QWidget* parent = nullptr);

    static QList<Tool> allTools();
    static QString rawValue(Tool tool);
    // No tool for any other text.
    static std::optional<Tool> toolFromRawValue(const QString& text);
    static QString symbol(Tool tool);
    // The tab's label and help text.
    static QString title(Tool tool);

    // The tools switched on, in order.
    static QList<Tool> tools(bool showShelf, bool showClipboard, bool showTimer);
    // The tool shown: the picked one while it is on, else a countdown that runs or is paused, else the
    // first tool (the shelf when none is on).
    static Tool active(const std::optional<Tool>& tab, const QList<Tool>& tools, bool countdownActive);

    QList<Tool> tools() const;
    Tool active() const;
    const std::optional<Tool>& tab() const { return tab_; }
    // What a tab click does.
    void pick(Tool tool);

    QWidget* pane() const { return pane_; }
    std::optional<Tool> paneTool() const { return paneTool_; }
    bool paneShowsHeader() const { return paneShowsHeader_; }
    QList<UtilityTab*> tabs() const { return tabs_; }
    bool showsTabRow() const { return tabRow_ != nullptr; }
    // The shown tool's actions in the tab row that are visible now.
    QList<QWidget*> visibleActions() const;

private:
    void refresh();
    void rebuildTabRow(const QList<Tool>& tools, Tool active);
    void rebuildPane(std::optional<Tool> tool, bool showsHeader);
    void updateActions();
    void countdownChanged();
    bool countdownActive() const;
    QWidget* makePane(Tool tool, bool showsHeader);

    QPointer<TrayModel> tray_;
    QPointer<ClipboardManager> clipboard_;
    QPointer<TimerModel> timer_;
    AppSettings& settings_;
    std::optional<Tool> tab_;
    bool lastCountdownActive_;

    QVBoxLayout* layout_;
    QWidget* tabRow_ = nullptr;
    QList<Tool> shownTools_;
    QList<UtilityTab*> tabs_;
    TrayDragAllPill* dragAll_ = nullptr;
    TrayClearButton* trayClear_ = nullptr;
    ClipboardClearButton* clipboardClear_ = nullptr;
    TimerCancelButton* timerCancel_ = nullptr;
    QWidget* pane_ = nullptr;
    std::optional<Tool> paneTool_;
    bool paneShowsHeader_ = false;
};

} // namespace quorvel
