/*
 * Shows the settings window's content: a tab bar above a scrolling pane that holds one page at a
 * time. A pick in the bar goes to select(), which records the tab and its direction and calls
 * showPage(). That builds a new page and, for an animated change, keeps a picture of the old one.
 * One progress value from 0 to 1 then drives layoutPane(), which shifts and fades the two.
 */
#include "settings/SettingsView.h"

#include "design/AccessibilityPreferences.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "notch/HotKeyManager.h"
#include "platform/AccessibilityTrust.h"
#include "platform/ApplicationShell.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"
#include "services/UpdateChecker.h"
#include "settings/AboutTab.h"
#include "settings/AppearanceTab.h"
#include "settings/GeneralTab.h"
#include "settings/ModulesTab.h"
#include "settings/PermissionsTab.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsTabBar.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

namespace quorvel {

namespace {
// The window manager draws the title bar above the content, so only a small band stays free here.
constexpr int kTopPadding = 14;
constexpr int kSpacing = 14;
} // namespace

SettingsView::Services SettingsView::Services::shared()
{
    // The values are matched to the members by position, so this order has to follow the struct's
    // declaration.
    return {AppSettings::shared(),
            AccessibilityPreferences::shared(),
            HotKeyManager::shared(),
            PermissionRequester::shared(),
            platform::get<platform::AccessibilityTrust>(),
            UpdateChecker::shared(),
            platform::get<platform::ApplicationShell>(),
            platform::get<platform::Workspace>()};
}

QList<SettingsView::Tab> SettingsView::allTabs()
{
    // This order is the tab bar's: positions in this list serve as the bar's indexes and also
    // decide the direction in which pages slide.
    return {Tab::general, Tab::modules, Tab::appearance, Tab::permissions, Tab::about};
}

QString SettingsView::rawValue(Tab tab)
{
    switch (tab) {
    case Tab::general:
        return QStringLiteral("general");
    case Tab::modules:
        return QStringLiteral("modules");
    case Tab::appearance:
        return QStringLiteral("appearance");
    case Tab::permissions:
        return QStringLiteral("permissions");
    case Tab::about:
        return QStringLiteral("about");
    }
    return {};
}

// The reverse of rawValue(), found by comparing with each tab's string. The match is exact and
// case-sensitive, so "General" gives no tab.
std::optional<SettingsView::Tab> SettingsView::fromRawValue(const QString& raw)
{
    for (Tab tab : allTabs())
        if (rawValue(tab) == raw)
            return tab;
    return std::nullopt;
}

QString SettingsView::title(Tab tab)
{
    switch (tab) {
    case Tab::general:
        return QStringLiteral("General");
    case Tab::modules:
        return QStringLiteral("Modules");
    case Tab::appearance:
        return QStringLiteral("Appearance");
    case Tab::permissions:
        // The label differs from the raw value here, so a title cannot be passed to
        // fromRawValue().
        return QStringLiteral("Access");
    case Tab::about:
        return QStringLiteral("About");
    }
    return {};
}

QString SettingsView::symbol(Tab tab)
{
    switch (tab) {
    case Tab::general:
        return "gearshape"_sym;
    case Tab::modules:
        return "square.grid.2x2"_sym;
    case Tab::appearance:
        return "paintbrush"_sym;
    case Tab::permissions:
        return "lock.shield"_sym;
    case Tab::about:
        return "info.circle"_sym;
    }
    return {};
}

SettingsView::SettingsView(const Services& services, std::function<void()> onReposition, std::function<void()> onShowWelcome,
                           Tab initialTab, QWidget* parent)
    : QWidget(parent)
    , services_(services)
    , onReposition_(std::move(onReposition))
    , onShowWelcome_(std::move(onShowWelcome))
    , initialTab_(initialTab)
{
    setFixedSize(width, height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTopPadding, 0, 0);
    layout->setSpacing(kSpacing);

    QList<SettingsTabBar::Entry> entries;
    for (Tab each : allTabs())
        entries.append({title(each), symbol(each)});
    tabBar_ = new SettingsTabBar(entries, services_.settings, this);
    // An index outside the list falls back to the current tab, which select() then ignores.
    connect(tabBar_, &SettingsTabBar::picked, this, [this](int index) { select(allTabs().value(index, tab_)); });
    layout->addWidget(tabBar_, 0, Qt::AlignHCenter);

    pane_ = new QScrollArea(this);
    pane_->setFrameShape(QFrame::NoFrame);
    // Tab goes straight from the tab bar into the page; the pane scrolls to whatever takes the focus.
    pane_->setFocusPolicy(Qt::NoFocus);
    pane_->setWidgetResizable(true);
    pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane_->viewport()->setAutoFillBackground(false);
    host_ = new SettingsPane;
    host_->setAutoFillBackground(false);
    pane_->setWidget(host_);
    layout->addWidget(pane_, 1);

    // Set before the first showPage(), which already uses the transition.
    transition_.setOnFrame([this] { layoutPane(); });
    tab_ = initialTab_;
    // The bar starts on its first tab, so another initial tab has to be passed on to it.
    tabBar_->setSelected(static_cast<int>(allTabs().indexOf(tab_)), false);
    showPage(false);
}

// Creates a new page on every call, handing each one just the services it takes. The page has no
// parent yet; showPage() gives it to the host.
QWidget* SettingsView::makePage(Tab tab)
{
    Services& s = services_;
    switch (tab) {
    case Tab::general:
        return new GeneralTab(s.settings, s.hotKeys, s.a11y, onReposition_, onShowWelcome_);
    case Tab::modules:
        return new ModulesTab(s.settings, s.a11y, s.trust);
    case Tab::appearance:
        return new AppearanceTab(s.settings, s.a11y);
    case Tab::permissions:
        return new PermissionsTab(s.permissions, s.trust, s.settings, s.a11y);
    case Tab::about:
        return new AboutTab(s.settings, s.a11y, s.updates, s.shell, s.workspace);
    }
    return new QWidget;
}

void SettingsView::select(Tab next)
{
    // Picking the open tab again keeps its page and scroll position.
    if (next == tab_)
        return;
    const QList<Tab> order = allTabs();
    // Has to be worked out before tab_ is overwritten. From general (0) to appearance (2) is
    // forward, and the way back is not.
    travellingForward_ = order.indexOf(tab_) < order.indexOf(next);
    tab_ = next;
    tabBar_->setSelected(static_cast<int>(order.indexOf(next)), true);
    showPage(true);
}

void SettingsView::showPage(bool animated)
{
    QPixmap leaving;
    // The picture must be taken while the old page is still in place and scrolled as the user left
    // it. It stays null on the first page, for an unanimated change or in a hidden view.
    if (animated && page_ && isVisible())
        leaving = pane_->viewport()->grab();
    page_ = makePage(tab_);
    host_->setPage(page_);
    // The pane is shared by all pages, so the new one would otherwise open at the old one's scroll
    // position.
    pane_->verticalScrollBar()->setValue(0);
    host_->setDeparting(leaving);
    // With nothing to slide out, the transition goes straight to its end state.
    if (leaving.isNull()) {
        transition_.jumpTo(1);
        layoutPane();
        return;
    }
    const bool reduce = services_.a11y.reduceMotion();
    transition_.jumpTo(0);
    // Puts both pages in their starting places before the animation delivers its first frame.
    layoutPane();
    transition_.animateTo(1, reduce ? Motion::reduced() : Animation::spring(scaled(0.3), 1.0));
}

void SettingsView::layoutPane()
{
    const double progress = transition_.value();
    // Both conditions are needed: progress may reach 1 while the animation is still running. Once
    // it has ended, the shifts are cleared and the picture is released.
    if (!transition_.isAnimating() && progress >= 1) {
        host_->setShift(0, 0, 0);
        host_->setDeparting({});
        return;
    }
    // With reduced motion the distance is zero, so the pages stay in place and only the last
    // argument changes.
    const bool slides = !services_.a11y.reduceMotion();
    const double distance = slides ? host_->width() : 0;
    const double direction = travellingForward_ ? 1 : -1;
    // Going forward in a host 400 wide, a progress of 0.25 gives shifts of 300 and -100 and a
    // strength of 0.75; at 1 they are 0, -400 and 0. Going back swaps the signs.
    host_->setShift(direction * distance * (1 - progress), -direction * distance * progress,
                    std::clamp(1 - progress, 0.0, 1.0));
}

void SettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the open tab is kept then.
    if (event->spontaneous())
        return;
    if (!appearedBefore_) {
        appearedBefore_ = true; // the page built with the view is still fresh
        return;
    }
    // Every appearance opens on the initial tab with a fresh page, so its cards cascade in again.
    tab_ = initialTab_;
    // Clears the direction left by the last tab change.
    travellingForward_ = true;
    tabBar_->setSelected(static_cast<int>(allTabs().indexOf(tab_)), false);
    showPage(false);
}

} // namespace quorvel
