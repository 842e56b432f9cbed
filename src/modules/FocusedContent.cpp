/*
 * Shows one module at a time between a header and a row of switcher pills. Every change goes
 * through refresh: it reads which modules are switched on, resolves which one to show, replaces
 * the module view if that differs, and brings the pills up to date. A click on a pill stores the
 * choice and refreshes with an animation, while a changed setting refreshes without one. The
 * module view is not in the layout; it is placed by hand over an empty slot and follows the slot's
 * geometry through an event filter.
 */
#include "modules/FocusedContent.h"

#include "design/AccentPalette.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "modules/ClipboardList.h"
#include "modules/FocusedContentSwap.h"
#include "modules/FocusedCalendar.h"
#include "modules/FocusedMedia.h"
#include "modules/SwitcherPill.h"
#include "modules/TimerView.h"
#include "modules/TrayView.h"
#include "notch/surface/HeaderRow.h"
#include "preferences/AppSettings.h"
#include "services/NowPlayingManager.h"
#include "services/TimerModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr double kPickResponse = 0.3;
} // namespace

// moduleFromRawValue searches this list, so a module left out here could not be read back from its
// text.
QList<FocusedContent::Module> FocusedContent::allModules()
{
    return {Module::media, Module::calendar, Module::shelf, Module::clipboard, Module::timer};
}

QString FocusedContent::rawValue(Module module)
{
    switch (module) {
    case Module::media:
        return QStringLiteral("media");
    case Module::calendar:
        return QStringLiteral("calendar");
    case Module::shelf:
        return QStringLiteral("shelf");
    case Module::clipboard:
        return QStringLiteral("clipboard");
    case Module::timer:
        return QStringLiteral("timer");
    }
    return {};
}

std::optional<FocusedContent::Module> FocusedContent::moduleFromRawValue(const QString& text)
{
    // The comparison is exact and case-sensitive: "timer" is found, "Timer" gives nullopt.
    for (Module module : allModules())
        if (rawValue(module) == text)
            return module;
    return std::nullopt;
}

QString FocusedContent::symbol(Module module)
{
    switch (module) {
    case Module::media:
        return "music.note"_sym;
    case Module::calendar:
        return "calendar"_sym;
    case Module::shelf:
        return "tray.full"_sym;
    case Module::clipboard:
        return "doc.on.clipboard"_sym;
    case Module::timer:
        return "timer"_sym;
    }
    return {};
}

QString FocusedContent::helpText(Module module)
{
    switch (module) {
    case Module::media:
        return QStringLiteral("Now Playing");
    case Module::calendar:
        return QStringLiteral("Calendar");
    case Module::shelf:
        return QStringLiteral("Shelf");
    case Module::clipboard:
        return QStringLiteral("Clipboard");
    case Module::timer:
        return QStringLiteral("Timer");
    }
    return {};
}

// An explicit choice wins while its module is switched on, then an active countdown, then playing
// media, then the first module available. With the shelf chosen but switched off and a countdown
// active, the timer is shown if it is switched on. With nothing available the answer is still
// media, so there is a module to show in any case.
FocusedContent::Module FocusedContent::resolvedFocus(const Inputs& in)
{
    if (in.focus && in.available.contains(*in.focus))
        return *in.focus;
    if (in.showTimer && in.countdownActive)
        return Module::timer;
    if (in.showMedia && in.isPlaying)
        return Module::media;
    return in.available.isEmpty() ? Module::media : in.available.first();
}

// The order of these checks is the order of the pills, and the first entry is the last resort of
// resolvedFocus.
QList<FocusedContent::Module> FocusedContent::available(const AppSettings& settings)
{
    QList<Module> on;
    if (settings.showMedia())
        on.append(Module::media);
    if (settings.showCalendar())
        on.append(Module::calendar);
    if (settings.showShelf())
        on.append(Module::shelf);
    if (settings.showClipboard())
        on.append(Module::clipboard);
    if (settings.showTimer())
        on.append(Module::timer);
    return on;
}

FocusedContent::FocusedContent(const PanelModels& models, AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , models_(models)
    , settings_(settings)
    , layout_(new QVBoxLayout(this))
    , header_(new HeaderRow(models, this))
    , moduleSlot_(new QWidget(this))
    , swap_(new FocusedContentSwap(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    layout_->addWidget(header_);
    // The layout sizes an empty slot; the module view is placed over it, with room for what spills out.
    moduleSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // showModule lowers the module view to the bottom, so this slot lies above it and would
    // otherwise swallow its clicks.
    moduleSlot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    moduleSlot_->installEventFilter(this);
    layout_->addWidget(moduleSlot_, 1);
    for (auto signal : {&AppSettings::showMediaChanged, &AppSettings::showCalendarChanged, &AppSettings::showShelfChanged,
                        &AppSettings::showClipboardChanged, &AppSettings::showTimerChanged})
        connect(&settings, signal, this, [this] { refresh(); });
    connect(&settings, &AppSettings::accentHexChanged, this, [this] {
        // With the stored list emptied, the comparison in rebuildSwitcher fails and the pills are
        // made anew.
        switcherModules_.clear(); // the pills carry the accent
        refresh();
    });
    refresh();
}

FocusedContent::Module FocusedContent::resolvedFocus() const
{
    // Only this layout's own inputs decide; a countdown or media changing inside its module alone
    // redraws that module, not the choice.
    return resolvedFocus({focus_, available(settings_), settings_.showTimer(), !models_.timer().state().isIdle(),
                          settings_.showMedia(), models_.media.isPlaying()});
}

void FocusedContent::pick(Module module)
{
    // Stored before the refresh, because resolvedFocus reads it. Picking the module already on
    // show starts no swap, as showModule returns early.
    focus_ = module;
    // The same spring under Reduce Motion.
    refresh(Animation::spring(scaled(kPickResponse), 1.0));
}

void FocusedContent::refresh(const std::optional<Animation>& swapAnimation)
{
    const QList<Module> on = available(settings_);
    const Module shown = resolvedFocus();
    showModule(shown, swapAnimation);
    // With fewer than two modules there is nothing to switch between, so an empty list removes the
    // pills.
    rebuildSwitcher(on.size() >= 2 ? on : QList<Module>{}, shown);
}

void FocusedContent::showModule(Module module, const std::optional<Animation>& swapAnimation)
{
    if (moduleView_ && shownModule_ == module)
        return;
    QWidget* leaving = moduleView_;
    shownModule_ = module;
    moduleView_ = makeModuleView(module);
    // Placed before it is shown, so it does not appear at a default position first.
    placeModuleView();
    // Under the header and the pills, which a spilling glow must not cover.
    moduleView_->lower();
    // Qt keeps a child hidden when it is created after its parent came on screen, until show() is
    // called.
    moduleView_->show();
    // Both views exist during this call, but the old one is deleted right after it, so the swap
    // cannot draw on that widget later.
    if (leaving && swapAnimation)
        swap_->start(*leaving, *moduleView_, *swapAnimation);
    delete leaving;
}

void FocusedContent::placeModuleView()
{
    if (!moduleView_)
        return;
    const bool media = qobject_cast<FocusedMedia*>(moduleView_) != nullptr;
    // A widget cannot paint outside its own rectangle, so the media view is made larger than the
    // slot by its overhang. Slot and view share a parent, so the geometry needs no mapping.
    moduleView_->setGeometry(moduleSlot_->geometry().marginsAdded(media ? FocusedMedia::overhang : QMargins()));
}

bool FocusedContent::eventFilter(QObject* watched, QEvent* event)
{
    // A move matters as well as a resize: a header of another height shifts the slot down without
    // necessarily changing its size.
    if (watched == moduleSlot_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeModuleView();
    return QWidget::eventFilter(watched, event);
}

void FocusedContent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Qt paints a parent before its children, so what is left of the old view appears beneath the
    // new one.
    swap_->paintLeaving(painter);
}

QWidget* FocusedContent::makeModuleView(Module module)
{
    switch (module) {
    case Module::media:
        return new FocusedMedia(models_.media, this);
    case Module::calendar:
        return new FocusedCalendar(models_.calendar, settings_, this);
    case Module::shelf:
        return new TrayView(models_.tray, true, this);
    case Module::clipboard:
        return new ClipboardList(models_.clipboard, false, true, this);
    case Module::timer:
        return new TimerView(models_.timer(), false, true, settings_, this);
    }
    return nullptr;
}

void FocusedContent::rebuildSwitcher(const QList<Module>& modules, Module shown)
{
    // With the same modules the pills stay and only their active mark changes. This also covers a
    // click on a pill: pick runs inside that pill's own signal, and rebuilding here would delete
    // the sender while it is still emitting.
    if (switcher_ && modules == switcherModules_) {
        for (int i = 0; i < pills_.size(); ++i)
            pills_[i]->setActive(switcherModules_[i] == shown);
        return;
    }
    // Takes the pills with it, as they are its children; pills_ must therefore be cleared before
    // anything reads it again.
    delete switcher_;
    switcher_ = nullptr;
    pills_.clear();
    switcherModules_ = modules;
    if (modules.isEmpty())
        return;
    switcher_ = new QWidget(this);
    auto* row = new QHBoxLayout(switcher_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(pillSpacing);
    // This stretch and its twin after the loop keep the pills centred.
    row->addStretch(1);
    const QColor accent = accentColor(settings_.accentHex());
    for (Module module : modules) {
        auto* pill = new SwitcherPill(symbol(module), helpText(module), module == shown, accent, switcher_);
        connect(pill, &QAbstractButton::clicked, this, [this, module] { pick(module); });
        pills_.append(pill);
        row->addWidget(pill);
    }
    row->addStretch(1);
    layout_->addWidget(switcher_);
}

} // namespace quorvel
