/*
 * Reduces hover, pin, live activities and media playback to one panel state, and keeps the
 * services in step with the preferences. Input handlers record what changed, targetState() works
 * out the state from the current inputs, and apply() moves there and announces it. Two states are
 * kept: panelState_ changes at once, while hitTestState_, used for the click area, lags behind
 * when the shape shrinks. startServices() wires the streams once and holds them in cancellables_.
 * Two delayed tasks carry postponed work, one for the pointer's exit and one for the click area,
 * and newer input cancels them.
 */
#include "notch/NotchViewModel.h"

#include "design/AccessibilityPreferences.h"
#include "design/Motion.h"
#include "design/Scaled.h"
#include "design/SymbolName.h"
#include "foundation/Stream.h"
#include "notch/ActivityCatalog.h"
#include "notch/HotKeyManager.h"
#include "platform/Platform.h"
#include "preferences/AppSettings.h"
#include "services/PermissionRequester.h"

#include <QPointer>

#include <cmath>

namespace quorvel {

namespace {

// How long a pointer exit waits before it counts; coming back within this time keeps the panel
// open.
constexpr double kHoverExitDelay = 0.25;

// One row per kind of change: the spring's base response and damping, and how long the click area
// waits before it shrinks. The delays are fixed; only the springs follow the animation speed.
struct TransitionRow {
    double response;
    double dampingFraction;
    double trailDelay;
};

// The order of the tests matters: opening wins over closing, and what remains is a move between
// collapsed and peek or between two peeks. Each trail delay is 0.02 longer than its row's base
// response, for example 0.34 against 0.32 when the panel closes, so at the base speed the click
// area outlasts the spring's response.
TransitionRow transitionRow(const PanelState& from, const PanelState& to)
{
    if (to.isExpanded())
        return {0.40, 0.9, 0.42};
    if (from.isExpanded())
        return {0.32, 1.0, 0.34};
    return {0.28, 1.0, 0.30};
}

using ActivityPair = std::pair<std::optional<LiveActivity>, std::optional<LiveActivity>>;

Stream<bool> both(const Stream<bool>& a, const Stream<bool>& b)
{
    return Stream<bool>::combine(a, b, [](bool x, bool y) { return x && y; });
}

} // namespace

// readout_ is built from activities_ and settings_, so both must stay declared before it in the
// class. The initial spring has the same base values as the opening row of transitionRow().
NotchViewModel::NotchViewModel(ServiceStart serviceStart, QObject* parent)
    : QObject(parent)
    , stateAnimation_(Animation::spring(scaled(0.4), 0.9))
    , settings_(AppSettings::shared())
    , readout_(activities_, settings_)
{
    if (serviceStart == ServiceStart::withModel)
        startServices();
}

void NotchViewModel::startServices()
{
    if (servicesStarted_)
        return;
    // Set before anything starts, so a call that comes back here during the start returns at once
    // instead of subscribing twice.
    servicesStarted_ = true;
    media_.start();
    battery_.start();
    audioOutput_.start();
    subscribeToModulePreferences();
    readout_.follow();
    subscribeToCharger();
    subscribeToPermissions();
    subscribeToHotKey();
    subscribeToServicePreferences();
    subscribeToStateInputs();
}

// The result holds references to members and two lambdas that capture this, so it must not be used
// after the view model is gone. Calling its timer entry creates the countdown model if there is
// none yet.
PanelModels NotchViewModel::panelModels()
{
    return PanelModels{media_,
                       tray_,
                       battery_,
                       calendar_,
                       weather_,
                       audioOutput_,
                       caffeine_,
                       clipboard_,
                       activities_,
                       [this]() -> TimerModel& { return timer(); },
                       [this] {
                           // Set by the shell after the panel is built: looked up at the time of the click.
                           if (onOpenSettings)
                               onOpenSettings();
                       }};
}

TimerModel& NotchViewModel::timer()
{
    if (!timer_)
        timer_ = std::make_unique<TimerModel>(&activities_);
    return *timer_;
}

ActivityDetectors& NotchViewModel::detectors()
{
    if (!detectors_)
        detectors_ = std::make_unique<ActivityDetectors>(activities_);
    return *detectors_;
}

void NotchViewModel::subscribeToModulePreferences()
{
    // With showCalendar on and the welcome not yet seen, the combined value is false; finishing
    // the welcome turns it true and starts the calendar. With showCalendar off it stays false
    // throughout, and removeDuplicates() drops the repeat.
    auto seenWelcome = Stream<bool>::of(&settings_, &AppSettings::hasSeenWelcome, &AppSettings::hasSeenWelcomeChanged);
    // Calendar and weather wait for the welcome flow, which asks for their permissions first.
    cancellables_ += both(Stream<bool>::of(&settings_, &AppSettings::showCalendar, &AppSettings::showCalendarChanged), seenWelcome)
                         .removeDuplicates()
                         .sink(this, [this](bool on) { on ? calendar_.start() : calendar_.stop(); });
    cancellables_ += both(Stream<bool>::of(&settings_, &AppSettings::showWeather, &AppSettings::showWeatherChanged), seenWelcome)
                         .removeDuplicates()
                         .sink(this, [this](bool on) { on ? weather_.start() : weather_.stop(); });
}

void NotchViewModel::subscribeToCharger()
{
    cancellables_ += Stream<bool>::of(&battery_, &BatteryMonitor::isPluggedIn, &BatteryMonitor::isPluggedInChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, [this](bool pluggedIn) {
                             // Unplugging also arrives here but shows nothing.
                             if (pluggedIn)
                                 flashChargingPeek();
                         });
}

void NotchViewModel::subscribeToPermissions()
{
    PermissionRequester& permissions = PermissionRequester::shared();
    // Starting and stopping belong to the preference streams; here a later change of permission is
    // only passed on to the service it concerns.
    cancellables_ += Stream<platform::EventAuthorizationStatus>::of(&permissions, &PermissionRequester::calendarStatus,
                                                                    &PermissionRequester::calendarStatusChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, [this](auto) { calendar_.reauthorize(); });
    cancellables_ += Stream<platform::LocationAuthorizationStatus>::of(&permissions, &PermissionRequester::locationStatus,
                                                                       &PermissionRequester::locationStatusChanged)
                         .removeDuplicates()
                         .changesOnly()
                         .sink(this, [this](auto) { weather_.authorizationChanged(); });
}

void NotchViewModel::subscribeToHotKey()
{
    using Combo = std::pair<bool, HotKeyCombo>;
    auto enabled = Stream<bool>::of(&settings_, &AppSettings::hotKeyEnabled, &AppSettings::hotKeyEnabledChanged);
    auto combo = Stream<HotKeyCombo>::of(&settings_, &AppSettings::hotKeyCombo, &AppSettings::hotKeyComboChanged);
    // The registration concerns the process-wide manager, not this view model.
    cancellables_ += Stream<bool>::combine(enabled, combo, [](bool on, HotKeyCombo c) { return Combo(on, c); })
                         .removeDuplicates()
                         .sink(this, [](const Combo& wanted) {
                             if (wanted.first)
                                 HotKeyManager::shared().registerHotKey(wanted.second);
                             else
                                 HotKeyManager::shared().unregister();
                         });
    // The manager is process-wide and can keep this callback longer than the view model lives. The
    // QPointer turns null when the view model is destroyed, and the callback then does nothing.
    // There is one onFire slot, so the last view model to subscribe receives the shortcut.
    QPointer<NotchViewModel> self(this);
    HotKeyManager::shared().onFire = [self] {
        if (self)
            self->hotKeyPressed();
    };
}

void NotchViewModel::subscribeToServicePreferences()
{
    cancellables_ += Stream<bool>::of(&settings_, &AppSettings::showClipboard, &AppSettings::showClipboardChanged)
                         .removeDuplicates()
                         .sink(this, [this](bool on) {
                             if (on) {
                                 clipboard_.start();
                                 return;
                             }
                             clipboard_.stop();
                             // Switching the clipboard off also empties the history collected so
                             // far, rather than only pausing it.
                             clipboard_.setHistory({});
                         });
    cancellables_ += Stream<bool>::of(&settings_, &AppSettings::showDeviceEvents, &AppSettings::showDeviceEventsChanged)
                         .removeDuplicates()
                         .sink(this, [this](bool on) { on ? detectors().start() : detectors().stop(); });
}

void NotchViewModel::subscribeToStateInputs()
{
    // The values in these streams serve only as triggers: the sinks ignore them and ask
    // targetState() again. Any new input that targetState() reads needs a trigger of its own, or
    // the panel keeps its old state until something else changes.
    auto current = Stream<std::optional<LiveActivity>>::of(&activities_, &LiveActivityCenter::current,
                                                           &LiveActivityCenter::currentChanged);
    auto resident = Stream<std::optional<LiveActivity>>::of(&activities_, &LiveActivityCenter::resident,
                                                            &LiveActivityCenter::residentChanged);
    // The state rule reads its inputs itself, so it runs once a change has fully landed.
    cancellables_ += Stream<std::optional<LiveActivity>>::combine(current, resident,
                                                                  [](const auto& c, const auto& r) { return ActivityPair(c, r); })
                         .removeDuplicates()
                         .onMainQueue()
                         .sink(this, [this](const ActivityPair&) { apply(targetState()); });
    cancellables_ += Stream<bool>::of(&media_, &NowPlayingManager::isPlaying, &NowPlayingManager::isPlayingChanged)
                         .removeDuplicates()
                         .onMainQueue()
                         .sink(this, [this](bool) { apply(targetState()); });
    cancellables_ += Stream<bool>::of(&settings_, &AppSettings::showMedia, &AppSettings::showMediaChanged)
                         .removeDuplicates()
                         .onMainQueue()
                         .sink(this, [this](bool) { apply(targetState()); });
}

void NotchViewModel::setMetrics(const std::optional<NotchMetrics>& metrics)
{
    if (metrics == metrics_)
        return;
    metrics_ = metrics;
    Q_EMIT metricsChanged(metrics_);
}

void NotchViewModel::setHitTestState(const PanelState& state)
{
    if (state == hitTestState_)
        return;
    hitTestState_ = state;
    Q_EMIT hitTestStateChanged(state);
}

void NotchViewModel::setPinnedOpen(bool pinned)
{
    if (pinned == isPinnedOpen_)
        return;
    isPinnedOpen_ = pinned;
    Q_EMIT isPinnedOpenChanged(pinned);
}

void NotchViewModel::hoverChanged(bool hovering)
{
    // Cancelled for both directions: an entry must stop a pending collapse, and a repeated exit
    // starts the wait afresh.
    collapseWorkItem_.cancel();
    if (hovering) {
        isHovering_ = true;
        apply(targetState());
        return;
    }
    // Until this runs, isHovering_ stays true, so other inputs arriving meanwhile still find the
    // panel expanded. Leaving also releases the pin, and both flags are cleared before apply()
    // because either one alone keeps targetState() at expanded.
    collapseWorkItem_ = DelayedTask::after(kHoverExitDelay, this, [this] {
        isHovering_ = false;
        setPinnedOpen(false);
        apply(targetState());
    });
}

void NotchViewModel::hotKeyPressed()
{
    setPinnedOpen(!isPinnedOpen_);
    // Without this, an exit begun just before the key press would run afterwards and clear the new
    // pin.
    collapseWorkItem_.cancel();
    apply(targetState());
}

// First match wins: pin or hover, then a live activity, then media. With music playing and a
// compact activity showing, the result is the compact activity peek; once the activity ends it is
// the media peek, or collapsed if showMedia is off.
PanelState NotchViewModel::targetState() const
{
    if (isPinnedOpen_ || isHovering_)
        return PanelState::expanded();
    if (const auto showing = activities_.showing())
        return PanelState::activityPeek(showing->size);
    if (media_.isPlaying() && settings_.showMedia())
        return PanelState::mediaPeek();
    return PanelState::collapsed();
}

void NotchViewModel::apply(const PanelState& target)
{
    const PanelState old = panelState_;
    if (target == old)
        return;
    const TransitionRow row = transitionRow(old, target);
    stateAnimation_ = AccessibilityPreferences::shared().reduceMotion()
        ? Motion::reduced()
        : Animation::spring(scaled(row.response), row.dampingFraction);
    // The spring is announced before the state, so a view reacting to panelStateChanged already
    // finds the animation that belongs to this change.
    Q_EMIT stateAnimationChanged(stateAnimation_);
    panelState_ = target;
    Q_EMIT panelStateChanged(target);

    // A trail left from an earlier change must not fire on its own schedule. Going from expanded
    // to a peek and soon on to a smaller collapsed shape, the click area stays expanded until 0.30
    // after the second change.
    hitTestTrail_.cancel();
    if (!isShrinking(old, target)) {
        setHitTestState(target);
        return;
    }
    hitTestTrail_ = DelayedTask::after(row.trailDelay, this, [this] { setHitTestState(panelState_); });
}

// One smaller dimension is enough, even if the other grows; equal sizes do not count, so the click
// area then follows at once. Without metrics there are no sizes to compare, and only leaving the
// expanded state counts as shrinking.
bool NotchViewModel::isShrinking(const PanelState& from, const PanelState& to) const
{
    if (!metrics_)
        return from.isExpanded() && !to.isExpanded();
    const QSizeF a = metrics_->size(from);
    const QSizeF b = metrics_->size(to);
    return b.width() < a.width() || b.height() < a.height();
}

void NotchViewModel::flashChargingPeek()
{
    if (!settings_.showBattery())
        return;
    // The level is a fraction: 0.876 becomes 87.6, is rounded to 88 and shown as "88%".
    const QString percent = QString::number(std::lround(battery_.level() * 100)) + QLatin1Char('%');
    activities_.present(ActivityCatalog::make(ActivityCatalog::Entry::chargerPlugged, "bolt.fill"_sym, std::nullopt,
                                              LiveActivity::Trailing::text(percent)));
}

// servicesStarted_ stays set, so a later startServices() does not start anything again.
void NotchViewModel::tearDown()
{
    // Tests the pointer instead of calling detectors(), which would create the detectors just to
    // stop them.
    if (detectors_)
        detectors_->stop();
    media_.stop();
    battery_.stop();
    calendar_.stop();
    weather_.stop();
    readout_.stop();
    collapseWorkItem_.cancel();
    hitTestTrail_.cancel();
}

} // namespace quorvel
