/*
 * Builds the page of module switches and keeps one permission row up to date. The switches are
 * bound directly to their preferences; only the Accessibility row needs code of its own. It
 * unfolds with the showHUD preference and shows trusted_, the last trust reading. A timer repeats
 * that reading while the page is visible and the preference is on, and updatePoll starts or stops
 * it whenever either condition may have changed.
 */
#include "settings/ModulesTab.h"

#include "design/AccessibilityPreferences.h"
#include "design/SymbolName.h"
#include "platform/AccessibilityTrust.h"
#include "preferences/AppSettings.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsNote.h"
#include "settings/SettingsReveal.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsStyle.h"
#include "settings/SettingsToggleList.h"

#include <QVBoxLayout>

namespace quorvel {

namespace {
// Getter, setter and signal must belong to the same preference. Their types are alike for all the
// switches here, so the compiler does not notice a mixed-up set.
Binding<bool> preference(AppSettings& settings, bool (AppSettings::*get)() const, void (AppSettings::*set)(bool),
                         void (AppSettings::*changed)(bool))
{
    return Binding<bool>::of(&settings, get, set, changed);
}
} // namespace

// The first trust reading is taken in the initialiser list, because announcementsSection already
// uses it while the page is being built.
ModulesTab::ModulesTab(AppSettings& settings, AccessibilityPreferences& a11y, platform::AccessibilityTrust& trust,
                       QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , a11y_(a11y)
    , trust_(trust)
    , trusted_(trust.isProcessTrusted())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(settingsStyle::pageSpacing);
    layout->addWidget(panelSection());
    layout->addWidget(toolsSection());
    layout->addWidget(announcementsSection());
    layout->addStretch(1);
}

// The prompt is dropped once trust is granted, and PermissionRow shows no button for a state
// without an action. The result depends only on the arguments, so it can be checked without a
// page.
PermissionRow::State ModulesTab::accessibilityState(bool trusted, std::function<void()> prompt)
{
    if (trusted)
        return {PermissionRow::Status::granted, QStringLiteral("Granted — the desktop's on-screen display is replaced."),
                nullptr, QStringLiteral("Grant…")};
    return {PermissionRow::Status::notDetermined,
            QStringLiteral("Needed to catch the volume keys first. Without it the desktop keeps drawing its own on-screen "
                           "display, so Quorvel stays out of the way."),
            std::move(prompt), QStringLiteral("Grant…")};
}

QWidget* ModulesTab::panelSection()
{
    auto* section = new SettingsSection(QStringLiteral("In the panel"), 0, settings_, a11y_);
    panelModules_ = new SettingsToggleList({
        {QStringLiteral("Now Playing"), "music.note"_sym, QStringLiteral("Controls for whatever your computer is playing."),
         preference(settings_, &AppSettings::showMedia, &AppSettings::setShowMedia, &AppSettings::showMediaChanged)},
        {QStringLiteral("Calendar"), "calendar"_sym, QStringLiteral("Your week, and the next event."),
         preference(settings_, &AppSettings::showCalendar, &AppSettings::setShowCalendar, &AppSettings::showCalendarChanged)},
        {QStringLiteral("Weather"), "cloud.sun"_sym, QStringLiteral("Local conditions in the panel header."),
         preference(settings_, &AppSettings::showWeather, &AppSettings::setShowWeather, &AppSettings::showWeatherChanged)},
        {QStringLiteral("Battery"), "battery.100"_sym,
         QStringLiteral("Charge level, plus charging and low hints on the collapsed strip."),
         preference(settings_, &AppSettings::showBattery, &AppSettings::setShowBattery, &AppSettings::showBatteryChanged)},
    });
    section->add(panelModules_);
    return section;
}

QWidget* ModulesTab::toolsSection()
{
    auto* section = new SettingsSection(QStringLiteral("Tools"), 1, settings_, a11y_);
    tools_ = new SettingsToggleList({
        {QStringLiteral("Shelf"), "tray.full"_sym, QStringLiteral("Drag files onto the notch to park them."),
         preference(settings_, &AppSettings::showShelf, &AppSettings::setShowShelf, &AppSettings::showShelfChanged)},
        {QStringLiteral("Clipboard"), "doc.on.clipboard"_sym,
         QStringLiteral("Your last 24 copies. Kept in memory only — cleared when Quorvel quits, never written to disk, and "
                        "anything a password manager marks as private is skipped."),
         preference(settings_, &AppSettings::showClipboard, &AppSettings::setShowClipboard,
                    &AppSettings::showClipboardChanged)},
        {QStringLiteral("Timer"), "timer"_sym, QStringLiteral("A countdown that takes over the collapsed notch while it runs."),
         preference(settings_, &AppSettings::showTimer, &AppSettings::setShowTimer, &AppSettings::showTimerChanged)},
    });
    section->add(tools_);
    section->add(new SettingsDivider);
    section->add(new SettingsNote(QStringLiteral("These share one column, as tabs. Whichever are switched on appear there; "
                                                 "a running timer brings its own tab forward."),
                                  SettingsNote::Tone::info));
    return section;
}

QWidget* ModulesTab::announcementsSection()
{
    auto* section = new SettingsSection(QStringLiteral("Announcements"), 2, settings_, a11y_);
    section->add(new SettingsRow(
        QStringLiteral("Volume & Brightness"), "speaker.wave.2"_sym,
        QStringLiteral("Replaces the desktop's on-screen display with a readout in the notch."),
        boundSwitch(preference(settings_, &AppSettings::showHUD, &AppSettings::setShowHUD, &AppSettings::showHUDChanged))));
    // The divider goes inside the reveal with the row, so no stray line stays behind when the row
    // is folded.
    accessibilityReveal_ = new SettingsReveal;
    accessibilityDivider_ = new SettingsDivider;
    accessibilityReveal_->add(accessibilityDivider_);
    // The row starts without a prompt and so without a button; refreshAccessibility at the end of
    // this method supplies the real action.
    accessibilityNote_ = new PermissionRow(QStringLiteral("Accessibility"), "hand.raised"_sym,
                                           accessibilityState(trusted_, nullptr), settings_);
    accessibilityReveal_->add(accessibilityNote_);
    section->add(accessibilityReveal_);
    section->add(new SettingsDivider);
    section->add(new SettingsRow(
        QStringLiteral("Device events"), "airpods.pro"_sym,
        QStringLiteral("A brief note in the notch when headphones connect or a drive mounts or ejects."),
        boundSwitch(preference(settings_, &AppSettings::showDeviceEvents, &AppSettings::setShowDeviceEvents,
                               &AppSettings::showDeviceEventsChanged))));
    // Both the fold and the poll depend on this preference, so they are updated together.
    connect(&settings_, &AppSettings::showHUDChanged, this, [this] {
        refreshAccessibility(true);
        updatePoll();
    });
    // This must come after the reveal and the row are created, as both are used without a null
    // check.
    refreshAccessibility(false);
    return section;
}

// Sets the fold from the preference and the row's content from the last reading. It does not read
// the trust again, so a caller with a new reading stores it in trusted_ first.
void ModulesTab::refreshAccessibility(bool animated)
{
    accessibilityReveal_->setRevealed(settings_.showHUD(), animated ? std::optional<Animation>(SettingsReveal::change(a11y_.reduceMotion()))
                                                                     : std::nullopt);
    // The answer is ignored: the poll notices the grant.
    accessibilityNote_->setState(accessibilityState(trusted_, [this] { trust_.isProcessTrustedWithPrompt(); }));
}

void ModulesTab::readTrust()
{
    const bool now = trust_.isProcessTrusted();
    // An unchanged reading leaves the row alone, so most polls cause no update. A change counts in
    // both directions: from false to true the button goes, and from true to false it comes back.
    if (now == trusted_)
        return;
    trusted_ = now;
    // Only the row's content changes here, not whether it is unfolded, so there is nothing to
    // animate.
    refreshAccessibility(false);
}

void ModulesTab::updatePoll()
{
    // isVisible is also false when a parent is hidden, so the poll rests while the page itself is
    // not shown.
    const bool rowOnScreen = isVisible() && settings_.showHUD();
    if (!rowOnScreen) {
        trustPoll_.stop();
        return;
    }
    // A running timer is left as it is, so repeated calls neither restart its interval nor create
    // a second one.
    if (!trustPoll_.isRunning())
        trustPoll_ = RepeatingTimer::every(trustPollSeconds, this, [this] { readTrust(); });
}

void ModulesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt updates isVisible before it delivers show and hide events, so updatePoll already sees the
    // new state in both handlers.
    updatePoll();
}

void ModulesTab::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updatePoll();
}

} // namespace quorvel
