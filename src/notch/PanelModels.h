#pragma once

#include <functional>

namespace quorvel {

class AudioOutputController;
class BatteryMonitor;
class CaffeineController;
class CalendarModel;
class ClipboardManager;
class LiveActivityCenter;
class NowPlayingManager;
class TimerModel;
class TrayModel;
class WeatherProvider;

// What the expanded panel's modules read and drive: the view model's services, handed over one by one
// so that a module never reaches for the whole view model. The references live as long as the view
// model, which outlives every panel content built from them.
struct PanelModels {
    NowPlayingManager& media;
    TrayModel& tray;
    BatteryMonitor& battery;
    CalendarModel& calendar;
    WeatherProvider& weather;
    AudioOutputController& audioOutput;
    CaffeineController& caffeine;
    ClipboardManager& clipboard;
    LiveActivityCenter& activities;
    std::function<TimerModel&()> timer;  // the view model creates its countdown model on first use
    std::function<void()> openSettings;  // the view model's onOpenSettings
};

} // namespace quorvel
