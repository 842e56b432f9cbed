/*
 * Connects volume, brightness and media keys to the live activities. A media key steps the device
 * through its monitor and presents the returned level at once, while a change reported by a
 * monitor is only presented. The handlers are installed in the constructor, before follow lets the
 * setting start anything. From then on update picks the mode from the setting, the success of the
 * key tap and the trust state.
 */
#include "notch/SystemReadout.h"

#include "foundation/Log.h"
#include "foundation/Stream.h"
#include "notch/HudReadout.h"
#include "notch/LiveActivityCenter.h"
#include "platform/KeyEventTap.h"
#include "preferences/AppSettings.h"

#include <QPointer>

namespace quorvel {

namespace {
const QString kHudKind = QStringLiteral("system.hud");
} // namespace

SystemReadout::SystemReadout(LiveActivityCenter& activities, AppSettings& settings, platform::AccessibilityTrust& trust,
                             platform::Haptics& haptics, QObject* parent)
    : QObject(parent)
    , activities_(activities)
    , settings_(settings)
    , trust_(trust)
    , haptics_(haptics)
    , mediaKeys_(platform::get<platform::KeyEventTap>(), trust)
{
    installHandlers();
}

void SystemReadout::follow()
{
    cancellables_ += Stream<bool>::of(&settings_, &AppSettings::showHUD, &AppSettings::showHUDChanged)
                         .removeDuplicates()
                         .sink(this, [this](bool on) { update(on); });
}

void SystemReadout::installHandlers()
{
    // Each handler holds a guarded pointer, so a callback that arrives after this object is
    // destroyed does nothing.
    QPointer<SystemReadout> self(this);
    volume_.onChange = [self](float level, bool muted) {
        if (self)
            self->showVolume(level, muted);
    };
    brightness_.onChange = [self](float level) {
        if (self)
            self->showBrightness(level);
    };
    mediaKeys_.onVolumeStep = [self](float delta) {
        if (self)
            self->stepVolume(delta);
    };
    mediaKeys_.onMuteToggle = [self] {
        if (self)
            self->toggleMute();
    };
    mediaKeys_.onBrightnessStep = [self](float delta) {
        if (self)
            self->stepBrightness(delta);
    };
}

void SystemReadout::showVolume(float level, bool muted)
{
    activities_.present(HudReadout::volume(level, muted));
}

void SystemReadout::showBrightness(float level)
{
    activities_.present(HudReadout::brightness(level));
}

void SystemReadout::stepVolume(float delta)
{
    const VolumeMonitor::Step step = volume_.step(delta);
    // The new level alone decides the symbol: an upward step has just cleared the mute.
    activities_.present(HudReadout::volume(step.after, false));
    // The tap compares the level before and after, so a key press that moves nothing still shows
    // the readout but gives no tap.
    tapForLevelChange(step.before, step.after);
}

void SystemReadout::toggleMute()
{
    const VolumeMonitor::MuteToggle toggle = volume_.toggleMute();
    activities_.present(HudReadout::volume(toggle.volume, toggle.muted));
}

void SystemReadout::stepBrightness(float delta)
{
    const BrightnessMonitor::Step step = brightness_.step(delta);
    activities_.present(HudReadout::brightness(step.after));
    tapForLevelChange(step.before, step.after);
}

// Shared by volume and brightness steps; muting does not come through here.
void SystemReadout::tapForLevelChange(float before, float after)
{
    if (after != before)
        haptics_.perform(platform::HapticPattern::levelChange, platform::HapticTiming::now);
}

void SystemReadout::dismiss()
{
    activities_.dismiss(kHudKind);
}

// Can be called again in any mode: each branch sets the monitors and the poll for its own mode,
// whichever one came before.
void SystemReadout::update(bool enabled)
{
    if (!enabled) {
        mediaKeys_.stop();
        volume_.stop();
        brightness_.stop();
        trustPoll_.stop();
        dismiss();
        return;
    }
    // Taking the keys comes first, because its result decides whether this display may replace the
    // system's. The monitors start after it succeeds, and a poll left from waiting ends.
    if (mediaKeys_.start()) {
        volume_.start();
        brightness_.start();
        trustPoll_.stop();
        return;
    }
    if (!trust_.canBeGranted()) {
        showChangesWithoutKeys();
        return;
    }
    // Without Accessibility access no key is taken, so the system's own display keeps working
    // until the user grants it; the poll then starts the readout without a restart.
    volume_.stop();
    brightness_.stop();
    dismiss();
    // A poll already under way is kept, so repeated calls do not push its next check further back.
    if (trustPoll_.isRunning())
        return;
    // The setting is read afresh when trust arrives. If the keys still cannot be taken then,
    // update comes back here and the running poll tries again at its next interval.
    trustPoll_ = RepeatingTimer::every(trustPollInterval, this, [this] {
        if (trust_.isProcessTrusted())
            update(settings_.showHUD());
    });
}

// The desktop keeps the keys and its own display for them for good, so waiting is pointless; changes
// made with them, or by any other program, still show.
void SystemReadout::showChangesWithoutKeys()
{
    trustPoll_.stop();
    volume_.start();
    brightness_.start();
    if (keysNoted_)
        return;
    // Set before logging and never cleared, so switching the setting off and on does not repeat
    // the message.
    keysNoted_ = true;
    log::write(lcDevices, QStringLiteral("the media keys belong to the desktop in this session: its own display shows "
                                         "them, and the notch shows the volume and brightness changes."));
}

// Unlike update(false), this leaves a readout that is already showing in place.
void SystemReadout::stop()
{
    volume_.stop();
    brightness_.stop();
    mediaKeys_.stop();
    trustPoll_.stop();
}

} // namespace quorvel
