/*
 * Caches two desktop accessibility flags and signals when one of them changes. The constructor
 * takes the first values without a signal. After that, a change notice from the platform options
 * makes readOptions fetch both flags, compare them with the cached ones and emit for those that
 * differ.
 */
#include "design/AccessibilityPreferences.h"

#include "platform/AccessibilityDisplayOptions.h"
#include "platform/BackendScope.h"
#include "platform/Platform.h"

namespace quorvel {

AccessibilityPreferences& AccessibilityPreferences::shared()
{
    return platform::sharedInstance<AccessibilityPreferences>([] {
        return std::make_unique<AccessibilityPreferences>(platform::get<platform::AccessibilityDisplayOptions>());
    });
}

AccessibilityPreferences::AccessibilityPreferences(platform::AccessibilityDisplayOptions& options, QObject* parent)
    : QObject(parent)
    , options_(&options)
{
    reduceMotion_ = options.reduceMotion();
    reduceTransparency_ = options.reduceTransparency();
    connect(&options, &platform::AccessibilityDisplayOptions::changed, this, &AccessibilityPreferences::readOptions);
}

void AccessibilityPreferences::readOptions()
{
    // The QPointer turns null when the options object is destroyed, and the cached values are then
    // kept.
    if (!options_)
        return;
    const bool motion = options_->reduceMotion();
    const bool transparency = options_->reduceTransparency();
    // Compared before the assignments below, which overwrite the old values.
    const bool motionChanged = motion != reduceMotion_;
    const bool transparencyChanged = transparency != reduceTransparency_;
    reduceMotion_ = motion;
    reduceTransparency_ = transparency;
    // Both fields are current before anyone is told, so an observer of one may read the other.
    if (motionChanged)
        Q_EMIT reduceMotionChanged(reduceMotion_);
    if (transparencyChanged)
        Q_EMIT reduceTransparencyChanged(reduceTransparency_);
}

} // namespace quorvel
