#include "services/MediaKeyInterceptor.h"

namespace quorvel {

using namespace platform;

namespace {

// System-defined events of this subtype are the auxiliary control buttons (the media keys).
constexpr qint16 auxiliaryControlButtons = 8;
constexpr int keyStateDown = 10;

enum KeyCode : int {
    volumeUp = 0,
    volumeDown = 1,
    brightnessUp = 2,
    brightnessDown = 3,
    mute = 7,
};

bool isHandledKey(int keyCode)
{
    switch (keyCode) {
    case volumeUp:
    case volumeDown:
    case brightnessUp:
    case brightnessDown:
    case mute:
        return true;
    default:
        return false;
    }
}

bool isTapDisabledNotice(TapEventType type)
{
    return type == TapEventType::tapDisabledByTimeout || type == TapEventType::tapDisabledByUserInput;
}

} // namespace

MediaKeyInterceptor::MediaKeyInterceptor(KeyEventTap& taps, AccessibilityTrust& trust, QObject* parent)
    : QObject(parent)
    , taps_(taps)
    , trust_(trust)
{
}

bool MediaKeyInterceptor::start()
{
    if (tap_)
        return true;
    // No prompt here: asking for trust is the permission flow's business.
    if (!trust_.isProcessTrusted())
        return false;
    tap_ = taps_.createSessionEventTap(eventMaskBit(TapEventType::systemDefined), [this](const TapEvent& event) { return handle(event); });
    if (!tap_)
        return false;
    tap_->setEnabled(true);
    return true;
}

void MediaKeyInterceptor::stop()
{
    if (tap_)
        tap_->setEnabled(false);
    tap_.reset();
}

TapVerdict MediaKeyInterceptor::handle(const TapEvent& event)
{
    if (isTapDisabledNotice(event.type)) {
        // The system switched the tap off (too slow, or user input): take the keys back at once.
        if (tap_)
            tap_->setEnabled(true);
        return TapVerdict::pass;
    }
    if (!event.systemDefined || event.systemDefined->subtype != auxiliaryControlButtons)
        return TapVerdict::pass;
    const qint64 data1 = event.systemDefined->data1;
    const int keyCode = int((data1 >> 16) & 0xFFFF);
    if (!isHandledKey(keyCode))
        return TapVerdict::pass;
    // Releases of our keys are swallowed too, so the system never sees half a key press.
    const int keyState = int((data1 >> 8) & 0xFF);
    if (keyState != keyStateDown)
        return TapVerdict::swallow;
    const Qt::KeyboardModifiers modifiers = event.systemDefined->modifierFlags;
    const bool fine = modifiers.testFlag(Qt::ShiftModifier) && modifiers.testFlag(Qt::AltModifier);
    act(keyCode, fine ? fineStep : step);
    return TapVerdict::swallow;
}

void MediaKeyInterceptor::act(int keyCode, float size) const
{
    switch (keyCode) {
    case volumeUp:
        if (onVolumeStep)
            onVolumeStep(size);
        break;
    case volumeDown:
        if (onVolumeStep)
            onVolumeStep(-size);
        break;
    case brightnessUp:
        if (onBrightnessStep)
            onBrightnessStep(size);
        break;
    case brightnessDown:
        if (onBrightnessStep)
            onBrightnessStep(-size);
        break;
    case mute:
        if (onMuteToggle)
            onMuteToggle();
        break;
    default:
        break;
    }
}

} // namespace quorvel
