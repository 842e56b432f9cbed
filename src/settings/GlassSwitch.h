#pragma once

namespace quorvel {

class AccessibilityPreferences;
class AppSettings;
class SettingsSwitch;

// The "Liquid Glass" switch of the Appearance tab and the welcome flow: bound to the glass preference,
// and a flip moves every card, capsule and window background over to the new look with the content
// spring (the reduced ease under Reduce Motion).
SettingsSwitch* glassSwitch(AppSettings& settings, AccessibilityPreferences& a11y);

} // namespace quorvel
