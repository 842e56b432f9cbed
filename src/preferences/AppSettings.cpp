#include "preferences/AppSettings.h"

#include "design/AccentPalette.h"
#include "foundation/Log.h"
#include "foundation/MainQueue.h"
#include "foundation/UserDefaults.h"
#include "platform/LoginItemService.h"
#include "platform/Platform.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
double limitedPanelWidth(double stored)
{
    if (std::isnan(stored))
        return AppSettings::columnsLayoutWidth;
    return std::clamp(stored, AppSettings::minimumPanelWidth, AppSettings::maximumPanelWidth);
}

double presetWidth(PanelLayout layout)
{
    return layout == PanelLayout::focused ? AppSettings::focusedLayoutWidth : AppSettings::columnsLayoutWidth;
}
} // namespace

AppSettings& AppSettings::shared()
{
    static AppSettings* store = new AppSettings(UserDefaults::standard());
    return *store;
}

QDateTime AppSettings::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

AppSettings::AppSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , defaults_(defaults)
{
    registerDefaults();
    load();
}

void AppSettings::registerDefaults()
{
    defaults_.registerDefaults({
        {QStringLiteral("ambientGlow"), true},
        {QStringLiteral("showMedia"), true},
        {QStringLiteral("showShelf"), true},
        {QStringLiteral("showClipboard"), true},
        {QStringLiteral("showTimer"), true},
        {QStringLiteral("showCalendar"), true},
        {QStringLiteral("showWeather"), true},
        {QStringLiteral("showHUD"), true},
        {QStringLiteral("showBattery"), true},
        {QStringLiteral("showDeviceEvents"), true},
        {QStringLiteral("hotKeyEnabled"), true},
        {QStringLiteral("hotKeyCombo"), hotKeyCombo::rawValue(HotKeyCombo::controlOptionN)},
        {QStringLiteral("useGlass"), true},
        {QStringLiteral("checkForUpdates"), true},
        {QStringLiteral("accentHex"), AccentPalette::fallbackHex},
        {QStringLiteral("glassIntensity"), glassIntensity::rawValue(GlassIntensity::medium)},
        {QStringLiteral("windowTheme"), windowTheme::rawValue(WindowTheme::system)},
        {QStringLiteral("panelLayout"), panelLayout::rawValue(PanelLayout::columns)},
        {QStringLiteral("animationSpeed"), 1.0},
        {QStringLiteral("panelWidth"), columnsLayoutWidth},
    });
}

// Mistyped stored values read as if nothing were stored (the registered default), unknown enumeration
// texts as the enumeration's default case.
void AppSettings::load()
{
    auto boolean = [this](const char* key) { return defaults_.boolValue(QLatin1String(key)); };
    auto number = [this](const char* key) { return defaults_.doubleValue(QLatin1String(key)); };
    auto text = [this](const char* key) { return defaults_.stringValue(QLatin1String(key)); };

    ambientGlow_ = boolean("ambientGlow");
    showMedia_ = boolean("showMedia");
    showShelf_ = boolean("showShelf");
    showTimer_ = boolean("showTimer");
    showClipboard_ = boolean("showClipboard");
    showCalendar_ = boolean("showCalendar");
    showWeather_ = boolean("showWeather");
    showHUD_ = boolean("showHUD");
    showBattery_ = boolean("showBattery");
    showDeviceEvents_ = boolean("showDeviceEvents");
    launchAtLogin_ = platform::get<platform::LoginItemService>().isEnabled();
    hotKeyEnabled_ = boolean("hotKeyEnabled");
    hotKeyCombo_ = hotKeyCombo::fromRawValue(text("hotKeyCombo")).value_or(HotKeyCombo::controlOptionN);
    accentHex_ = text("accentHex");
    glassIntensity_ = glassIntensity::fromRawValue(text("glassIntensity")).value_or(GlassIntensity::medium);
    windowTheme_ = windowTheme::fromRawValue(text("windowTheme")).value_or(WindowTheme::system);
    animationSpeed_ = number("animationSpeed");
    panelLayout_ = panelLayout::fromRawValue(text("panelLayout")).value_or(PanelLayout::columns);
    panelWidth_ = limitedPanelWidth(number("panelWidth"));
    useGlass_ = boolean("useGlass");
    positionOffset_ = number("positionOffset");
    hasSeenWelcome_ = boolean("hasSeenWelcome");
    lastSeenVersion_ = text("lastSeenVersion");
    checkForUpdates_ = boolean("checkForUpdates");
    lastUpdateCheck_ = defaults_.storedDate(QStringLiteral("lastUpdateCheck")).value_or(distantPast());
}

template <typename T, typename Signal>
void AppSettings::publish(T& field, const T& value, Signal notify)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*notify)(value);
    Q_EMIT changed();
}

void AppSettings::setAmbientGlow(bool value)
{
    defaults_.setBool(QStringLiteral("ambientGlow"), value);
    publish(ambientGlow_, value, &AppSettings::ambientGlowChanged);
}

void AppSettings::setShowMedia(bool value)
{
    defaults_.setBool(QStringLiteral("showMedia"), value);
    publish(showMedia_, value, &AppSettings::showMediaChanged);
}

void AppSettings::setShowShelf(bool value)
{
    defaults_.setBool(QStringLiteral("showShelf"), value);
    publish(showShelf_, value, &AppSettings::showShelfChanged);
}

void AppSettings::setShowTimer(bool value)
{
    defaults_.setBool(QStringLiteral("showTimer"), value);
    publish(showTimer_, value, &AppSettings::showTimerChanged);
}

void AppSettings::setShowClipboard(bool value)
{
    defaults_.setBool(QStringLiteral("showClipboard"), value);
    publish(showClipboard_, value, &AppSettings::showClipboardChanged);
}

void AppSettings::setShowCalendar(bool value)
{
    defaults_.setBool(QStringLiteral("showCalendar"), value);
    publish(showCalendar_, value, &AppSettings::showCalendarChanged);
}

void AppSettings::setShowWeather(bool value)
{
    defaults_.setBool(QStringLiteral("showWeather"), value);
    publish(showWeather_, value, &AppSettings::showWeatherChanged);
}

void AppSettings::setShowHUD(bool value)
{
    defaults_.setBool(QStringLiteral("showHUD"), value);
    publish(showHUD_, value, &AppSettings::showHUDChanged);
}

void AppSettings::setShowBattery(bool value)
{
    defaults_.setBool(QStringLiteral("showBattery"), value);
    publish(showBattery_, value, &AppSettings::showBatteryChanged);
}

void AppSettings::setShowDeviceEvents(bool value)
{
    defaults_.setBool(QStringLiteral("showDeviceEvents"), value);
    publish(showDeviceEvents_, value, &AppSettings::showDeviceEventsChanged);
}

void AppSettings::setHotKeyEnabled(bool value)
{
    defaults_.setBool(QStringLiteral("hotKeyEnabled"), value);
    publish(hotKeyEnabled_, value, &AppSettings::hotKeyEnabledChanged);
}

void AppSettings::setUseGlass(bool value)
{
    defaults_.setBool(QStringLiteral("useGlass"), value);
    publish(useGlass_, value, &AppSettings::useGlassChanged);
}

void AppSettings::setHasSeenWelcome(bool value)
{
    defaults_.setBool(QStringLiteral("hasSeenWelcome"), value);
    publish(hasSeenWelcome_, value, &AppSettings::hasSeenWelcomeChanged);
}

void AppSettings::setCheckForUpdates(bool value)
{
    defaults_.setBool(QStringLiteral("checkForUpdates"), value);
    publish(checkForUpdates_, value, &AppSettings::checkForUpdatesChanged);
}

void AppSettings::setAnimationSpeed(double value)
{
    defaults_.setDouble(QStringLiteral("animationSpeed"), value);
    publish(animationSpeed_, value, &AppSettings::animationSpeedChanged);
}

void AppSettings::setPanelWidth(double value)
{
    defaults_.setDouble(QStringLiteral("panelWidth"), value);
    publish(panelWidth_, value, &AppSettings::panelWidthChanged);
}

void AppSettings::setPositionOffset(double value)
{
    defaults_.setDouble(QStringLiteral("positionOffset"), value);
    publish(positionOffset_, value, &AppSettings::positionOffsetChanged);
}

void AppSettings::setAccentHex(const QString& value)
{
    defaults_.setString(QStringLiteral("accentHex"), value);
    publish(accentHex_, value, &AppSettings::accentHexChanged);
}

void AppSettings::setLastSeenVersion(const QString& value)
{
    defaults_.setString(QStringLiteral("lastSeenVersion"), value);
    publish(lastSeenVersion_, value, &AppSettings::lastSeenVersionChanged);
}

void AppSettings::setHotKeyCombo(HotKeyCombo value)
{
    defaults_.setString(QStringLiteral("hotKeyCombo"), hotKeyCombo::rawValue(value));
    publish(hotKeyCombo_, value, &AppSettings::hotKeyComboChanged);
}

void AppSettings::setGlassIntensity(GlassIntensity value)
{
    defaults_.setString(QStringLiteral("glassIntensity"), glassIntensity::rawValue(value));
    publish(glassIntensity_, value, &AppSettings::glassIntensityChanged);
}

void AppSettings::setWindowTheme(WindowTheme value)
{
    defaults_.setString(QStringLiteral("windowTheme"), windowTheme::rawValue(value));
    publish(windowTheme_, value, &AppSettings::windowThemeChanged);
}
void AppSettings::setLaunchAtLogin(bool value)
{
    publish(launchAtLogin_, value, &AppSettings::launchAtLoginChanged);
    applyLaunchAtLogin();
}

// A refusal keeps the requested value: the real status is read again at the next launch.
void AppSettings::applyLaunchAtLogin()
{
    auto& loginItem = platform::get<platform::LoginItemService>();
    const auto error = launchAtLogin_ ? loginItem.registerItem() : loginItem.unregisterItem();
    if (error)
        log::write(QStringLiteral("launch-at-login change failed: ") + *error);
}

void AppSettings::setPanelLayout(PanelLayout value)
{
    if (value == panelLayout_)
        return;
    defaults_.setString(QStringLiteral("panelLayout"), panelLayout::rawValue(value));
    publish(panelLayout_, value, &AppSettings::panelLayoutChanged);
    applyLayoutWidth();
}

// Deferred so that observers see the layout change complete before the width follows it.
void AppSettings::applyLayoutWidth()
{
    const double preset = presetWidth(panelLayout_);
    if (panelWidth_ == preset)
        return;
    QPointer<AppSettings> store(this);
    mainQueue::async(this, [store, preset] {
        if (store)
            store->setPanelWidth(preset);
    });
}

void AppSettings::setLastUpdateCheck(const QDateTime& value)
{
    defaults_.setDate(QStringLiteral("lastUpdateCheck"), value);
    publish(lastUpdateCheck_, value, &AppSettings::lastUpdateCheckChanged);
}

} // namespace quorvel
