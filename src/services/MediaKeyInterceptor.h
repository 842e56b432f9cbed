#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/KeyEventTap.h"
#include "platform/Platform.h"

#include <QObject>

#include <functional>
#include <memory>

namespace quorvel {

// Takes the volume, mute and brightness keys away from the system so that its own on-screen display
// never shows, and hands each press to the owner as a step or a toggle. Every other event passes
// untouched. Needs Accessibility trust. Main thread only.
class MediaKeyInterceptor : public QObject {
    Q_OBJECT

public:
    // The step of one key press, and the finer one with Shift and Option held.
    static constexpr float step = 1.0f / 16.0f;
    static constexpr float fineStep = 1.0f / 64.0f;

    explicit MediaKeyInterceptor(platform::KeyEventTap& taps = platform::get<platform::KeyEventTap>(),
                                 platform::AccessibilityTrust& trust = platform::get<platform::AccessibilityTrust>(),
                                 QObject* parent = nullptr);

    // True when the tap is (or already was) installed; false without Accessibility trust or when no
    // tap can be made, and then the keys keep going to the system.
    bool start();
    void stop();

    bool isInstalled() const { return tap_ != nullptr; }

    // Volume up (positive) or down (negative).
    std::function<void(float step)> onVolumeStep;
    std::function<void()> onMuteToggle;
    // Brightness up (positive) or down (negative).
    std::function<void(float step)> onBrightnessStep;

private:
    platform::TapVerdict handle(const platform::TapEvent& event);
    void act(int keyCode, float size) const;

    platform::KeyEventTap& taps_;
    platform::AccessibilityTrust& trust_;
    // Destroying the tap removes it, so the tap's callback never outlives the interceptor.
    std::unique_ptr<platform::EventTap> tap_;
};

} // namespace quorvel
