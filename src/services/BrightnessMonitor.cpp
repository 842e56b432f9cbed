#include "services/BrightnessMonitor.h"

#include "foundation/UnitInterval.h"

#include <cmath>

namespace quorvel {

using namespace platform;

BrightnessMonitor::BrightnessMonitor(DisplayBrightness& display, QObject* parent)
    : QObject(parent)
    , display_(display)
{
    loadFunctions();
}

// The backlight library is preferred; the user-brightness one serves only when the backlight library
// or its getter is missing. A library without a setter still lets the brightness be watched.
void BrightnessMonitor::loadFunctions()
{
    if (std::optional<BacklightFunctions> backlight = display_.openBacklightLibrary(); backlight && backlight->getBrightness) {
        backlight_ = std::move(*backlight);
        isAvailable_ = true;
        return;
    }
    if (std::optional<UserBrightnessFunctions> user = display_.openUserBrightnessLibrary(); user && user->getUserBrightness) {
        userBrightness_ = std::move(*user);
        isAvailable_ = true;
    }
}

void BrightnessMonitor::start()
{
    if (!isAvailable_ || timer_.isRunning())
        return;
    last_ = read().value_or(-1.0f);
    timer_ = RepeatingTimer::every(pollInterval, this, [this] { poll(); });
}

void BrightnessMonitor::stop()
{
    timer_.stop();
}

std::optional<float> BrightnessMonitor::read() const
{
    const DisplayID main = display_.mainDisplayID();
    float value = 0;
    if (backlight_.getBrightness) {
        if (backlight_.getBrightness(main, value) != 0)
            return std::nullopt;
    } else if (userBrightness_.getUserBrightness) {
        value = float(userBrightness_.getUserBrightness(main));
    } else {
        return std::nullopt;
    }
    return clampToUnit(value);
}

void BrightnessMonitor::write(float brightness)
{
    const DisplayID main = display_.mainDisplayID();
    if (backlight_.setBrightness)
        backlight_.setBrightness(main, brightness);
    else if (userBrightness_.setUserBrightness)
        userBrightness_.setUserBrightness(main, double(brightness));
}

void BrightnessMonitor::poll()
{
    const std::optional<float> value = read();
    if (!value || std::abs(*value - last_) <= reportThreshold)
        return;
    last_ = *value;
    if (onChange)
        onChange(*value);
}

BrightnessMonitor::Step BrightnessMonitor::step(float delta)
{
    const float before = read().value_or(0.0f);
    const float after = clampToUnit(before + delta);
    write(after);
    // The poll must not report this change back as one made by other means.
    last_ = after;
    return {before, after};
}

} // namespace quorvel
