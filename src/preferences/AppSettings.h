/*
 * Declares the settings object that the rest of the program reads, changes and observes, both from
 * C++ and through Qt properties. Getters return fields that were filled during construction, and
 * setters update those fields and emit signals synchronously. Two setters reach further: launch at
 * login also calls the login-item service, and the panel layout also brings about a later change
 * of width. Adding a preference means extending the property, getter, setter, signal and field
 * here, along with the key table and load() in the source file.
 */
#pragma once

#include "design/GlassIntensity.h"
#include "design/PanelLayout.h"
#include "design/WindowTheme.h"
#include "notch/HotKeyCombo.h"

#include <QDateTime>
#include <QObject>
#include <QString>

namespace quorvel {

// A forward declaration is enough because the class only holds a reference.
class UserDefaults;

// The one store of user preferences. Every preference is written to the user defaults under its own
// name the moment it is set (also when unchanged); values are read once, at construction. Launch at
// login is the exception: it lives in the desktop's login-item service, not in the user defaults.
// Each property notifies only when its value really changes; `changed` fires after any such change.
class AppSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool ambientGlow READ ambientGlow WRITE setAmbientGlow NOTIFY ambientGlowChanged)
    Q_PROPERTY(bool showMedia READ showMedia WRITE setShowMedia NOTIFY showMediaChanged)
    Q_PROPERTY(bool showShelf READ showShelf WRITE setShowShelf NOTIFY showShelfChanged)
    Q_PROPERTY(bool showTimer READ showTimer WRITE setShowTimer NOTIFY showTimerChanged)
    Q_PROPERTY(bool showClipboard READ showClipboard WRITE setShowClipboard NOTIFY showClipboardChanged)
    Q_PROPERTY(bool showCalendar READ showCalendar WRITE setShowCalendar NOTIFY showCalendarChanged)
    Q_PROPERTY(bool showWeather READ showWeather WRITE setShowWeather NOTIFY showWeatherChanged)
    Q_PROPERTY(bool showHUD READ showHUD WRITE setShowHUD NOTIFY showHUDChanged)
    Q_PROPERTY(bool showBattery READ showBattery WRITE setShowBattery NOTIFY showBatteryChanged)
    Q_PROPERTY(bool showDeviceEvents READ showDeviceEvents WRITE setShowDeviceEvents NOTIFY showDeviceEventsChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool hotKeyEnabled READ hotKeyEnabled WRITE setHotKeyEnabled NOTIFY hotKeyEnabledChanged)
    Q_PROPERTY(quorvel::HotKeyCombo hotKeyCombo READ hotKeyCombo WRITE setHotKeyCombo NOTIFY hotKeyComboChanged)
    Q_PROPERTY(QString accentHex READ accentHex WRITE setAccentHex NOTIFY accentHexChanged)
    Q_PROPERTY(quorvel::GlassIntensity glassIntensity READ glassIntensity WRITE setGlassIntensity NOTIFY glassIntensityChanged)
    Q_PROPERTY(quorvel::WindowTheme windowTheme READ windowTheme WRITE setWindowTheme NOTIFY windowThemeChanged)
    Q_PROPERTY(double animationSpeed READ animationSpeed WRITE setAnimationSpeed NOTIFY animationSpeedChanged)
    Q_PROPERTY(quorvel::PanelLayout panelLayout READ panelLayout WRITE setPanelLayout NOTIFY panelLayoutChanged)
    Q_PROPERTY(double panelWidth READ panelWidth WRITE setPanelWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(bool useGlass READ useGlass WRITE setUseGlass NOTIFY useGlassChanged)
    Q_PROPERTY(double positionOffset READ positionOffset WRITE setPositionOffset NOTIFY positionOffsetChanged)
    Q_PROPERTY(bool hasSeenWelcome READ hasSeenWelcome WRITE setHasSeenWelcome NOTIFY hasSeenWelcomeChanged)
    Q_PROPERTY(QString lastSeenVersion READ lastSeenVersion WRITE setLastSeenVersion NOTIFY lastSeenVersionChanged)
    Q_PROPERTY(bool checkForUpdates READ checkForUpdates WRITE setCheckForUpdates NOTIFY checkForUpdatesChanged)
    Q_PROPERTY(QDateTime lastUpdateCheck READ lastUpdateCheck WRITE setLastUpdateCheck NOTIFY lastUpdateCheckChanged)

public:
    // The process-wide store on the standard user defaults, created on first use and released
    // before the backends go.
    static AppSettings& shared();
    // The date `lastUpdateCheck` reads when no check was ever recorded: 1 January of year 1, 00:00 UTC.
    static QDateTime distantPast();
    // Equal to the minimum width. A preset below the minimum would take effect at once but be
    // raised at the next load.
    static constexpr double focusedLayoutWidth = 520;
    // Serves three purposes: the preset of the columns layout, the registered default, and the
    // replacement for a stored NaN.
    static constexpr double columnsLayoutWidth = 680;
    // Both limits are inclusive, and the minimum must not exceed the maximum, as std::clamp
    // requires.
    static constexpr double minimumPanelWidth = 520;
    static constexpr double maximumPanelWidth = 900;

    // Registers the defaults and loads every field before returning, so the getters are usable at
    // once. `defaults` is kept by reference and must outlive this object.
    explicit AppSettings(UserDefaults& defaults, QObject* parent = nullptr);

    // The getters return cached fields and do not consult the user defaults again, so a value
    // changed there by another route is not seen until a new object is built.
    bool ambientGlow() const { return ambientGlow_; }
    bool showMedia() const { return showMedia_; }
    bool showShelf() const { return showShelf_; }
    bool showTimer() const { return showTimer_; }
    bool showClipboard() const { return showClipboard_; }
    bool showCalendar() const { return showCalendar_; }
    bool showWeather() const { return showWeather_; }
    bool showHUD() const { return showHUD_; }
    bool showBattery() const { return showBattery_; }
    bool showDeviceEvents() const { return showDeviceEvents_; }
    // The service's state at construction, then the last value requested. After a refusal it can
    // differ from what the desktop will really do.
    bool launchAtLogin() const { return launchAtLogin_; }
    bool hotKeyEnabled() const { return hotKeyEnabled_; }
    HotKeyCombo hotKeyCombo() const { return hotKeyCombo_; }
    QString accentHex() const { return accentHex_; }
    GlassIntensity glassIntensity() const { return glassIntensity_; }
    WindowTheme windowTheme() const { return windowTheme_; }
    double animationSpeed() const { return animationSpeed_; }
    PanelLayout panelLayout() const { return panelLayout_; }
    // Right after a layout change this still holds the old width; the preset arrives in a later
    // turn of the main queue.
    double panelWidth() const { return panelWidth_; }
    bool useGlass() const { return useGlass_; }
    // A stored offset that is not finite is loaded as 0.
    double positionOffset() const { return positionOffset_; }
    bool hasSeenWelcome() const { return hasSeenWelcome_; }
    // Empty until a version has been recorded.
    QString lastSeenVersion() const { return lastSeenVersion_; }
    bool checkForUpdates() const { return checkForUpdates_; }
    QDateTime lastUpdateCheck() const { return lastUpdateCheck_; }

    // A setter emits before it returns, so slots connected directly run inside the call.
    void setAmbientGlow(bool value);
    void setShowMedia(bool value);
    void setShowShelf(bool value);
    void setShowTimer(bool value);
    void setShowClipboard(bool value);
    void setShowCalendar(bool value);
    void setShowWeather(bool value);
    void setShowHUD(bool value);
    void setShowBattery(bool value);
    void setShowDeviceEvents(bool value);
    // Contacts the login-item service on every call, even when the value is unchanged.
    void setLaunchAtLogin(bool value);
    void setHotKeyEnabled(bool value);
    void setHotKeyCombo(HotKeyCombo value);
    void setAccentHex(const QString& value);
    void setGlassIntensity(GlassIntensity value);
    void setWindowTheme(WindowTheme value);
    void setAnimationSpeed(double value);
    // Unlike the other setters, writes nothing when the value is unchanged. A real change also
    // moves the panel to the new layout's preset width, replacing a width chosen by hand.
    void setPanelLayout(PanelLayout value);
    void setPanelWidth(double value);
    void setUseGlass(bool value);
    void setPositionOffset(double value);
    void setHasSeenWelcome(bool value);
    void setLastSeenVersion(const QString& value);
    void setCheckForUpdates(bool value);
    void setLastUpdateCheck(const QDateTime& value);

    // Registers or unregisters the login item to match `launchAtLogin`; a refusal is logged.
    void applyLaunchAtLogin();
    // Snaps `panelWidth` to the layout's preset width in a later turn of the main queue.
    void applyLayoutWidth();

Q_SIGNALS:
    // Follows the specific signal of the same change. One layout change can raise it twice: going
    // from columns at 680 to focused emits it after panelLayoutChanged, and later again after
    // panelWidthChanged(520).
    void changed();
    // The property signals carry the new value, and the matching getter already returns it when
    // they fire.
    void ambientGlowChanged(bool value);
    void showMediaChanged(bool value);
    void showShelfChanged(bool value);
    void showTimerChanged(bool value);
    void showClipboardChanged(bool value);
    void showCalendarChanged(bool value);
    void showWeatherChanged(bool value);
    void showHUDChanged(bool value);
    void showBatteryChanged(bool value);
    void showDeviceEventsChanged(bool value);
    // Emitted before the service is asked, so it reports the request and not its outcome.
    void launchAtLoginChanged(bool value);
    void hotKeyEnabledChanged(bool value);
    void hotKeyComboChanged(HotKeyCombo value);
    void accentHexChanged(const QString& value);
    void glassIntensityChanged(GlassIntensity value);
    void windowThemeChanged(WindowTheme value);
    void animationSpeedChanged(double value);
    // At this point panelWidth() has not yet followed the layout.
    void panelLayoutChanged(PanelLayout value);
    void panelWidthChanged(double value);
    void useGlassChanged(bool value);
    void positionOffsetChanged(double value);
    void hasSeenWelcomeChanged(bool value);
    void lastSeenVersionChanged(const QString& value);
    void checkForUpdatesChanged(bool value);
    void lastUpdateCheckChanged(const QDateTime& value);

private:
    // Called only by the constructor, and before load(), whose reads fall back to the values
    // registered here.
    void registerDefaults();
    // Fills the fields silently: no signals are emitted and nothing is written back.
    void load();
    // Writes `value` under `key`, then publishes it when it differs.
    template <typename Key, typename T, typename Signal>
    void store(const Key& key, T& field, const T& value, Signal notify);

    // Not owned. Every set writes through it, except that of launch at login.
    UserDefaults& defaults_;
    // The empty braces give false, zero or an empty value, not the registered defaults; load()
    // replaces them all during construction.
    bool ambientGlow_{};
    bool showMedia_{};
    bool showShelf_{};
    bool showTimer_{};
    bool showClipboard_{};
    bool showCalendar_{};
    bool showWeather_{};
    bool showHUD_{};
    bool showBattery_{};
    bool showDeviceEvents_{};
    // The one field with no key in the user defaults.
    bool launchAtLogin_{};
    bool hotKeyEnabled_{};
    HotKeyCombo hotKeyCombo_{};
    QString accentHex_{};
    GlassIntensity glassIntensity_{};
    WindowTheme windowTheme_{};
    double animationSpeed_{};
    PanelLayout panelLayout_{};
    double panelWidth_{};
    bool useGlass_{};
    double positionOffset_{};
    bool hasSeenWelcome_{};
    QString lastSeenVersion_{};
    bool checkForUpdates_{};
    QDateTime lastUpdateCheck_{};
};

} // namespace quorvel
