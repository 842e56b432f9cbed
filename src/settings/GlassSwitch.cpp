#include "settings/GlassSwitch.h"

#include "design/AccessibilityPreferences.h"
#include "design/GlassTransition.h"
#include "preferences/AppSettings.h"
#include "settings/Binding.h"
#include "settings/SettingsReveal.h"
#include "settings/SettingsToggleList.h"

namespace quorvel {

SettingsSwitch* glassSwitch(AppSettings& settings, AccessibilityPreferences& a11y)
{
    Binding<bool> binding =
        Binding<bool>::of(&settings, &AppSettings::useGlass, &AppSettings::setUseGlass, &AppSettings::useGlassChanged);
    // The animation is chosen at the flip, so it follows the speed and Reduce Motion of that moment.
    binding.set = [&settings, &a11y](const bool& on) {
        GlassTransition::of(settings).setUseGlass(on, SettingsReveal::change(a11y.reduceMotion()));
    };
    return boundSwitch(binding);
}

} // namespace quorvel
