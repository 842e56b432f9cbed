/*
 * Decides which of three tools the column shows and builds the widgets for it. Settings changes,
 * countdown changes and tab clicks lead to refresh(), which works out the tool with active() and
 * hands it to rebuildTabRow() and rebuildPane(); both keep their widgets when nothing relevant to
 * them changed. It ends in updateActions(), which shelf and clipboard changes reach directly,
 * since they affect only the buttons of the tab row. The four button pointers are set exactly
 * while tabRow_ is.
 */
#include "modules/UtilityColumn.h"

#include "design/AccentPalette.h"
#include "design/SymbolName.h"
#include "modules/ClipboardClearButton.h"
#include "modules/ClipboardList.h"
#include "modules/TimerCancelButton.h"
#include "modules/TimerView.h"
#include "modules/TrayClearButton.h"
#include "modules/TrayDragAllPill.h"
#include "modules/TrayView.h"
#include "modules/UtilityTab.h"
#include "preferences/AppSettings.h"
#include "services/ClipboardManager.h"
#include "services/TimerModel.h"
#include "services/TrayModel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kSpacing = 8;
} // namespace
QList<UtilityColumn::Tool> UtilityColumn::allTools()
{
    return {Tool::shelf, Tool::clipboard, Tool::timer};
}

QString UtilityColumn::rawValue(Tool tool)
{
    switch (tool) {
    case Tool::shelf:
        return QStringLiteral("shelf");
    case Tool::clipboard:
        return QStringLiteral("clipboard");
    case Tool::timer:
        return QStringLiteral("timer");
    }
    return {};
}

// Goes through rawValue(), so the strings exist in one place. The match is exact: other letter
// case or an empty text gives no tool.
std::optional<UtilityColumn::Tool> UtilityColumn::toolFromRawValue(const QString& text)
{
    for (Tool tool : allTools())
        if (rawValue(tool) == text)
            return tool;
    return std::nullopt;
}

QString UtilityColumn::symbol(Tool tool)
{
    switch (tool) {
    case Tool::shelf:
        return "tray.full"_sym;
    case Tool::clipboard:
        return "doc.on.clipboard"_sym;
    case Tool::timer:
        return "timer"_sym;
    }
    return {};
}

QString UtilityColumn::title(Tool tool)
{
    switch (tool) {
    case Tool::shelf:
        return QStringLiteral("Shelf");
    case Tool::clipboard:
        return QStringLiteral("Clipboard");
    case Tool::timer:
        return QStringLiteral("Timer");
    }
    return {};
}


// The order is fixed, and active() relies on it for its fallback to the first tool.
QList<UtilityColumn::Tool> UtilityColumn::tools(bool showShelf, bool showClipboard, bool showTimer)
{
    QList<Tool> on;
    if (showShelf)
        on.append(Tool::shelf);
    if (showClipboard)
        on.append(Tool::clipboard);
    if (showTimer)
        on.append(Tool::timer);
    return on;
}

// A picked tab that is switched off is passed over here but stays in tab_, so it returns when its
// tool is switched on again. With clipboard and timer on and no pick, an idle timer gives the
// clipboard and a countdown gives the timer.
UtilityColumn::Tool UtilityColumn::active(const std::optional<Tool>& tab, const QList<Tool>& tools, bool countdownActive)
{
    if (tab && tools.contains(*tab))
        return *tab;
    if (countdownActive && tools.contains(Tool::timer))
        return Tool::timer;
    return tools.isEmpty() ? Tool::shelf : tools.first();
}

// lastCountdownActive_ starts from the timer's present state, so a countdown already under way
// does not count as a start later.
UtilityColumn::UtilityColumn(TrayModel& tray, ClipboardManager& clipboard, TimerModel& timer, AppSettings& settings,
                             QWidget* parent)
    : QWidget(parent)
    , tray_(&tray)
    , clipboard_(&clipboard)
    , timer_(&timer)
    , settings_(settings)
    , lastCountdownActive_(!timer.state().isIdle())
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    for (auto signal : {&AppSettings::showShelfChanged, &AppSettings::showClipboardChanged, &AppSettings::showTimerChanged})
        connect(&settings, signal, this, [this] { refresh(); });
    // Emptying shownTools_ makes the comparison in rebuildTabRow() fail, so a row with unchanged
    // tools is still replaced; the pane is kept.
    connect(&settings, &AppSettings::accentHexChanged, this, [this] {
        // The tabs carry the accent: build them again.
        shownTools_.clear();
        refresh();
    });
    connect(&tray, &TrayModel::itemsChanged, this, [this] { updateActions(); });
    connect(&clipboard, &ClipboardManager::historyChanged, this, [this] { updateActions(); });
    connect(&timer, &TimerModel::stateChanged, this, [this] { countdownChanged(); });
    refresh();
}

QList<UtilityColumn::Tool> UtilityColumn::tools() const
{
    return tools(settings_.showShelf(), settings_.showClipboard(), settings_.showTimer());
}

bool UtilityColumn::countdownActive() const
{
    return timer_ && !timer_->state().isIdle();
}

UtilityColumn::Tool UtilityColumn::active() const
{
    return active(tab_, tools(), countdownActive());
}

void UtilityColumn::pick(Tool tool)
{
    tab_ = tool;
    refresh();
}

// Looks for the step from idle to active. A change between two active states is no start, so a tab
// picked during the countdown is kept, and when the countdown ends tab_ stays as it is.
void UtilityColumn::countdownChanged()
{
    const bool nowActive = countdownActive();
    const bool started = nowActive && !lastCountdownActive_;
    lastCountdownActive_ = nowActive;
    // Only a countdown starting switches, and only where there are tabs to switch.
    if (started && settings_.showTimer() && tools().size() >= 2)
        tab_ = Tool::timer;
    refresh();
}

void UtilityColumn::refresh()
{
    const QList<Tool> on = tools();
    const Tool shown = active(tab_, on, countdownActive());
    // With tabs the actions live in the row and the pane has no header; a lone tool has no row and
    // brings its own header.
    if (on.size() >= 2) {
        rebuildTabRow(on, shown);
        rebuildPane(shown, false);
    } else {
        rebuildTabRow({}, shown);
        rebuildPane(on.isEmpty() ? std::nullopt : std::optional<Tool>(on.first()), true);
    }
    // Last, because the row may have just been made with new buttons that still need their files
    // and visibility.
    updateActions();
}

void UtilityColumn::rebuildTabRow(const QList<Tool>& tools, Tool active)
{
    if (tools.isEmpty()) {
        // The tabs and buttons are children of the row and go with it, so the pointers to them are
        // dropped too.
        delete tabRow_;
        tabRow_ = nullptr;
        tabs_.clear();
        dragAll_ = nullptr;
        trayClear_ = nullptr;
        clipboardClear_ = nullptr;
        timerCancel_ = nullptr;
        shownTools_.clear();
        return;
    }
    // Keeping the row lets the tabs animate the change of title, and a clicked tab is not deleted
    // inside its own click signal.
    if (tabRow_ && tools == shownTools_) {
        for (UtilityTab* tab : std::as_const(tabs_))
            tab->setActive(tab->tool() == active);
        return;
    }
    delete tabRow_;
    shownTools_ = tools;
    tabRow_ = new QWidget(this);
    tabRow_->setFixedHeight(tabRowHeight);
    auto* row = new QHBoxLayout(tabRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    tabs_.clear();
    const QColor accent = accentColor(settings_.accentHex());
    for (Tool tool : tools) {
        auto* tab = new UtilityTab(tool, tool == active, accent, tabRow_);
        connect(tab, &QAbstractButton::clicked, this, [this, tool] { pick(tool); });
        tabs_.append(tab);
        row->addWidget(tab);
    }
    row->addStretch(1);
    row->addSpacing(4);
    dragAll_ = new TrayDragAllPill({}, tabRow_);
    trayClear_ = new TrayClearButton([this] { if (tray_) tray_->clear(); }, tabRow_);
    clipboardClear_ = new ClipboardClearButton([this] { if (clipboard_) clipboard_->setHistory({}); }, tabRow_);
    timerCancel_ = new TimerCancelButton([this] { if (timer_) timer_->cancel(); }, tabRow_);
    for (QWidget* action : std::initializer_list<QWidget*>{dragAll_, trayClear_, clipboardClear_, timerCancel_})
        row->addWidget(action, 0, Qt::AlignVCenter);
    // Position 0, because the pane may already be in the layout and the row belongs above it.
    layout_->insertWidget(0, tabRow_);
}

void UtilityColumn::rebuildPane(std::optional<Tool> tool, bool showsHeader)
{
    // The header flag counts as well: going from two tools to one replaces the same tool's pane
    // with one that has a header.
    if (pane_ && paneTool_ == tool && paneShowsHeader_ == showsHeader)
        return;
    delete pane_;
    pane_ = nullptr;
    paneTool_ = tool;
    paneShowsHeader_ = showsHeader;
    if (!tool)
        return;
    pane_ = makePane(*tool, showsHeader);
    layout_->addWidget(pane_, 1);
}

QWidget* UtilityColumn::makePane(Tool tool, bool showsHeader)
{
    switch (tool) {
    case Tool::shelf:
        return new TrayView(*tray_, showsHeader, this);
    case Tool::clipboard:
        return new ClipboardList(*clipboard_, true, showsHeader, this);
    case Tool::timer:
        return new TimerView(*timer_, true, showsHeader, settings_, this);
    }
    return nullptr;
}

void UtilityColumn::updateActions()
{
    // Without a row the pane's own header carries the actions, and the button pointers are null.
    if (!tabRow_)
        return;
    const Tool shown = active();
    const qsizetype files = tray_ ? tray_->items().size() : 0;
    if (tray_) {
        QList<QUrl> urls;
        for (const TrayItem& item : tray_->items())
            urls.append(item.url);
        dragAll_->setUrls(urls);
    }
    dragAll_->setVisible(shown == Tool::shelf && TrayView::showsDragAll(files));
    trayClear_->setVisible(shown == Tool::shelf && TrayView::showsClear(files));
    clipboardClear_->setVisible(shown == Tool::clipboard && clipboard_ && !clipboard_->history().items.isEmpty());
    timerCancel_->setVisible(shown == Tool::timer && countdownActive());
}

QList<QWidget*> UtilityColumn::visibleActions() const
{
    QList<QWidget*> visible;
    if (!tabRow_)
        return visible;
    // isHidden() reports the button's own setting; isVisible() would be false for all of them
    // while the column is off screen.
    for (QWidget* action : std::initializer_list<QWidget*>{dragAll_, trayClear_, clipboardClear_, timerCancel_})
        if (!action->isHidden())
            visible.append(action);
    return visible;
}

} // namespace quorvel
