/*
 * Holds the user's preferences in memory, backs them with the user defaults and announces changes
 * through Qt signals. A table of constants ties a key to its registered value and read limit, and
 * registration, loading and saving all work from that table. Construction registers the defaults
 * and then fills the fields, and later sets pass through store(), which writes, compares, updates
 * the field and emits. Launch at login takes a separate route through the platform's login-item
 * service, and a layout change also queues a change of panel width.
 */
#include "preferences/AppSettings.h"

#include "design/AccentPalette.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"
#include "platform/BackendScope.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"
#include "preferences/Preference.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Runs when the stored width is read, not when it is set. A stored 300 reads as 520, 1200 as 900,
// and an infinite value lands on the nearer bound.
double limitedPanelWidth(double stored)
{
    // NaN needs its own test: it compares false with both bounds, so std::clamp would hand it back
    // unchanged.
    if (std::isnan(stored))
        return AppSettings::columnsLayoutWidth;
    return std::clamp(stored, AppSettings::minimumPanelWidth, AppSettings::maximumPanelWidth);
}

// A non-finite offset would place the window nowhere; the placement keeps finite ones on screen.
double finiteOffset(double stored)
{
    return std::isfinite(stored) ? stored : 0.0;
}

// Any layout other than focused gets the columns width, so a new layout needs its own case here if
// it is to have a different preset.
double presetWidth(PanelLayout layout)
{
    return layout == PanelLayout::focused ? AppSettings::focusedLayoutWidth : AppSettings::columnsLayoutWidth;
}

// Binds an enumeration's two text conversions at compile time. Fallback covers a stored text that
// names no case, while the registered value in the table below covers a key with nothing stored.
// The two are given separately, so keep them equal.
template <typename E, QString (*Raw)(E), std::optional<E> (*Parse)(const QString&), E Fallback>
using EnumPreference = Preference<E, EnumTextCodec<E, Raw, Parse, Fallback>>;

using HotKeyComboPreference = EnumPreference<HotKeyCombo, &hotKeyCombo::rawValue, &hotKeyCombo::fromRawValue,
                                             HotKeyCombo::controlOptionN>;
using GlassIntensityPreference =
    EnumPreference<GlassIntensity, &glassIntensity::rawValue, &glassIntensity::fromRawValue, GlassIntensity::medium>;
using WindowThemePreference = EnumPreference<WindowTheme, &windowTheme::rawValue, &windowTheme::fromRawValue,
                                             WindowTheme::system>;
using PanelLayoutPreference = EnumPreference<PanelLayout, &panelLayout::rawValue, &panelLayout::fromRawValue,
                                             PanelLayout::columns>;

} // namespace

// Every stored preference, once. `launchAtLogin` is not among them: the login-item service keeps it.
namespace preference {
// The text in each entry is the key under which the value is stored. Changing it would leave
// values already saved under the old key unread, and the preference would go back to its default.
const Preference<bool> ambientGlow{"ambientGlow", true};
const Preference<bool> showMedia{"showMedia", true};
const Preference<bool> showShelf{"showShelf", true};
const Preference<bool> showTimer{"showTimer", true};
const Preference<bool> showClipboard{"showClipboard", true};
const Preference<bool> showCalendar{"showCalendar", true};
const Preference<bool> showWeather{"showWeather", true};
const Preference<bool> showHUD{"showHUD", true};
const Preference<bool> showBattery{"showBattery", true};
const Preference<bool> showDeviceEvents{"showDeviceEvents", true};
const Preference<bool> hotKeyEnabled{"hotKeyEnabled", true};
const HotKeyComboPreference hotKeyCombo{"hotKeyCombo", HotKeyCombo::controlOptionN};
const Preference<QString> accentHex{"accentHex", AccentPalette::fallbackHex};
const GlassIntensityPreference glassIntensity{"glassIntensity", GlassIntensity::medium};
const WindowThemePreference windowTheme{"windowTheme", WindowTheme::system};
const Preference<double> animationSpeed{"animationSpeed", 1.0};
const PanelLayoutPreference panelLayout{"panelLayout", PanelLayout::columns};
// The registered width, 680, lies inside the limits, so a first start reads it unchanged.
const Preference<double> panelWidth{"panelWidth", AppSettings::columnsLayoutWidth, &limitedPanelWidth};
const Preference<bool> useGlass{"useGlass", true};
// With no registered value, registration skips this key and an offset that was never stored reads
// as 0.
const Preference<double> positionOffset{"positionOffset", std::nullopt, &finiteOffset};
// Nothing is registered here either, so this reads as false until it is set, and the last seen
// version reads as an empty string.
const Preference<bool> hasSeenWelcome{"hasSeenWelcome"};
const Preference<QString> lastSeenVersion{"lastSeenVersion"};
const Preference<bool> checkForUpdates{"checkForUpdates", true};
// The codec supplies the distant past when no date is stored, so no registered value is needed.
const Preference<QDateTime> lastUpdateCheck{"lastUpdateCheck"};
} // namespace preference

AppSettings& AppSettings::shared()
{
    // The factory runs the constructor, which asks the platform for its login-item service, so
    // that service must be obtainable by the time of the first call.
    return platform::sharedInstance<AppSettings>(
        [] { return std::make_unique<AppSettings>(UserDefaults::standard()); });
}

QDateTime AppSettings::distantPast()
{
    // Uses the codec's own fallback, so comparing lastUpdateCheck() with this date tells whether a
    // check was ever recorded.
    return PreferenceCodec<QDateTime>::distantPast();
}

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    // Must come before load(): a key with nothing stored falls back to its registered value.
    // Without it, showMedia would read as false instead of true on a first start.
    registerDefaults();
    load();
}

// In the order the registration has always had; keys without a registered value are left out.
void AppSettings::registerDefaults()
{
    QVariantMap registered;
    // Generic because the table entries have different types. An entry without a registered value
    // returns nullopt and adds nothing, which is why four table entries have no call below.
    auto add = [&registered](const auto& key) {
        if (const auto value = key.registration())
            registered.insert(key.name(), *value);
    };
    add(preference::ambientGlow);
    add(preference::showMedia);
    add(preference::showShelf);
    add(preference::showClipboard);
    add(preference::showTimer);
    add(preference::showCalendar);
    add(preference::showWeather);
    add(preference::showHUD);
    add(preference::showBattery);
    add(preference::showDeviceEvents);
    add(preference::hotKeyEnabled);
    add(preference::hotKeyCombo);
    add(preference::useGlass);
    add(preference::checkForUpdates);
    add(preference::accentHex);
    add(preference::glassIntensity);
    add(preference::windowTheme);
    add(preference::panelLayout);
    add(preference::animationSpeed);
    add(preference::panelWidth);
    // The map is sorted by key, so the order of the calls above does not affect what is handed
    // over.
    defaults_.registerDefaults(registered);
}

// Mistyped stored values read as if nothing were stored (the registered default), unknown enumeration
// texts as the enumeration's default case.
void AppSettings::load()
{
    // Fields are assigned directly, without store(), so loading writes nothing back and emits no
    // signals. A new preference needs a line here, or its field keeps its zero value whatever is
    // stored.
    ambientGlow_ = preference::ambientGlow.read(defaults_);
    showMedia_ = preference::showMedia.read(defaults_);
    showShelf_ = preference::showShelf.read(defaults_);
    showTimer_ = preference::showTimer.read(defaults_);
    showClipboard_ = preference::showClipboard.read(defaults_);
    showCalendar_ = preference::showCalendar.read(defaults_);
    showWeather_ = preference::showWeather.read(defaults_);
    showHUD_ = preference::showHUD.read(defaults_);
    showBattery_ = preference::showBattery.read(defaults_);
    showDeviceEvents_ = preference::showDeviceEvents.read(defaults_);
    // Asks the service for its present state, so an autostart entry removed or switched off
    // outside the program shows up here at the next start.
    launchAtLogin_ = platform::get<platform::LoginItemService>().isEnabled();
    hotKeyEnabled_ = preference::hotKeyEnabled.read(defaults_);
    hotKeyCombo_ = preference::hotKeyCombo.read(defaults_);
    accentHex_ = preference::accentHex.read(defaults_);
    glassIntensity_ = preference::glassIntensity.read(defaults_);
    windowTheme_ = preference::windowTheme.read(defaults_);
    animationSpeed_ = preference::animationSpeed.read(defaults_);
    panelLayout_ = preference::panelLayout.read(defaults_);
    panelWidth_ = preference::panelWidth.read(defaults_);
    useGlass_ = preference::useGlass.read(defaults_);
    positionOffset_ = preference::positionOffset.read(defaults_);
    hasSeenWelcome_ = preference::hasSeenWelcome.read(defaults_);
    lastSeenVersion_ = preference::lastSeenVersion.read(defaults_);
    checkForUpdates_ = preference::checkForUpdates.read(defaults_);
    lastUpdateCheck_ = preference::lastUpdateCheck.read(defaults_);
}

// The template can be defined here because its callers are all in this source file. T is deduced
// from both field and value, so a mismatch in type does not compile, but mixing up two bool
// preferences would.
template <typename Key, typename T, typename Signal>
void AppSettings::store(const Key& key, T& field, const T& value, Signal notify)
{
    // Written before the comparison, so setting the current value still stores it explicitly,
    // where until then it may only have come from the registered default.
    key.write(defaults_, value);
    if (field == value)
        return;
    // Assigned before emitting, so a slot that calls the getter sees the new value. Going from 680
    // to 700 writes 700, updates the field, emits panelWidthChanged(700) and then changed();
    // setting 700 again only writes.
    field = value;
    Q_EMIT(this->*notify)(value);
    Q_EMIT changed();
}

// This setter and the similar ones below pass a key, a field and a signal that must belong to the
// same preference.
void AppSettings::setAmbientGlow(bool value)
{
    store(preference::ambientGlow, ambientGlow_, value, &AppSettings::ambientGlowChanged);
}

void AppSettings::setShowMedia(bool value)
{
    store(preference::showMedia, showMedia_, value, &AppSettings::showMediaChanged);
}

void AppSettings::setShowShelf(bool value)
{
    store(preference::showShelf, showShelf_, value, &AppSettings::showShelfChanged);
}

void AppSettings::setShowTimer(bool value)
{
    store(preference::showTimer, showTimer_, value, &AppSettings::showTimerChanged);
}

void AppSettings::setShowClipboard(bool value)
{
    store(preference::showClipboard, showClipboard_, value, &AppSettings::showClipboardChanged);
}

void AppSettings::setShowCalendar(bool value)
{
    store(preference::showCalendar, showCalendar_, value, &AppSettings::showCalendarChanged);
}

void AppSettings::setShowWeather(bool value)
{
    store(preference::showWeather, showWeather_, value, &AppSettings::showWeatherChanged);
}

void AppSettings::setShowHUD(bool value)
{
    store(preference::showHUD, showHUD_, value, &AppSettings::showHUDChanged);
}

void AppSettings::setShowBattery(bool value)
{
    store(preference::showBattery, showBattery_, value, &AppSettings::showBatteryChanged);
}

void AppSettings::setShowDeviceEvents(bool value)
{
    store(preference::showDeviceEvents, showDeviceEvents_, value, &AppSettings::showDeviceEventsChanged);
}

void AppSettings::setHotKeyEnabled(bool value)
{
    store(preference::hotKeyEnabled, hotKeyEnabled_, value, &AppSettings::hotKeyEnabledChanged);
}

// The enumeration is saved as its raw text, so the texts of existing cases must stay stable for
// saved choices to be recognised.
void AppSettings::setHotKeyCombo(HotKeyCombo value)
{
    store(preference::hotKeyCombo, hotKeyCombo_, value, &AppSettings::hotKeyComboChanged);
}

void AppSettings::setAccentHex(const QString& value)
{
    // Compared as text, so the same colour in different letter case counts as a change and is
    // announced.
    store(preference::accentHex, accentHex_, value, &AppSettings::accentHexChanged);
}

void AppSettings::setGlassIntensity(GlassIntensity value)
{
    store(preference::glassIntensity, glassIntensity_, value, &AppSettings::glassIntensityChanged);
}

void AppSettings::setWindowTheme(WindowTheme value)
{
    store(preference::windowTheme, windowTheme_, value, &AppSettings::windowThemeChanged);
}

void AppSettings::setAnimationSpeed(double value)
{
    store(preference::animationSpeed, animationSpeed_, value, &AppSettings::animationSpeedChanged);
}

void AppSettings::setPanelWidth(double value)
{
    // Stored and published as passed; the 520 to 900 limit is applied when the value is loaded.
    store(preference::panelWidth, panelWidth_, value, &AppSettings::panelWidthChanged);
}

void AppSettings::setUseGlass(bool value)
{
    store(preference::useGlass, useGlass_, value, &AppSettings::useGlassChanged);
}

void AppSettings::setPositionOffset(double value)
{
    store(preference::positionOffset, positionOffset_, value, &AppSettings::positionOffsetChanged);
}

void AppSettings::setHasSeenWelcome(bool value)
{
    store(preference::hasSeenWelcome, hasSeenWelcome_, value, &AppSettings::hasSeenWelcomeChanged);
}

void AppSettings::setLastSeenVersion(const QString& value)
{
    store(preference::lastSeenVersion, lastSeenVersion_, value, &AppSettings::lastSeenVersionChanged);
}

void AppSettings::setCheckForUpdates(bool value)
{
    store(preference::checkForUpdates, checkForUpdates_, value, &AppSettings::checkForUpdatesChanged);
}

void AppSettings::setLastUpdateCheck(const QDateTime& value)
{
    // QDateTime compares instants, so the same moment expressed in another time zone is written
    // but not announced.
    store(preference::lastUpdateCheck, lastUpdateCheck_, value, &AppSettings::lastUpdateCheckChanged);
}

void AppSettings::setLaunchAtLogin(bool value)
{
    // Nothing is written to the user defaults here, so this setter does not use store().
    if (value != launchAtLogin_) {
        launchAtLogin_ = value;
        Q_EMIT launchAtLoginChanged(value);
        Q_EMIT changed();
    }
    // Outside the test on purpose: setting the same value again repeats the request to the
    // service, which gives a refused registration another try.
    applyLaunchAtLogin();
}

// A refusal keeps the requested value: the real status is read again at the next launch.
void AppSettings::applyLaunchAtLogin()
{
    auto& loginItem = platform::get<platform::LoginItemService>();
    // Both calls return an error text, or nullopt on success. In the Linux autostart service,
    // removing an entry that does not exist also counts as success.
    const auto error = launchAtLogin_ ? loginItem.registerItem() : loginItem.unregisterItem();
    if (error)
        log::write(lcPreferences, QStringLiteral("launch-at-login change failed: ") + *error);
}

// The one set that does nothing at all when the value is unchanged.
void AppSettings::setPanelLayout(PanelLayout value)
{
    // Leaving early also protects a width the user chose: selecting columns again while the panel
    // is 750 wide keeps 750 instead of snapping to 680.
    if (value == panelLayout_)
        return;
    // Must precede applyLayoutWidth(), which picks the preset from the updated panelLayout_.
    store(preference::panelLayout, panelLayout_, value, &AppSettings::panelLayoutChanged);
    applyLayoutWidth();
}

// Deferred so that observers see the layout change complete before the width follows it.
void AppSettings::applyLayoutWidth()
{
    const double preset = presetWidth(panelLayout_);
    // An exact comparison is enough, since a width set from a preset holds that same constant.
    // When they match, nothing is queued or written.
    if (panelWidth_ == preset)
        return;
    // The queued call may run after this object is gone; the QPointer is then null and the call
    // does nothing.
    QPointer<AppSettings> store(this);
    mainQueue::async(this, [store, preset] {
        if (store)
            store->setPanelWidth(preset);
    });
}

} // namespace quorvel
