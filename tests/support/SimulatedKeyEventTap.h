#pragma once

#include "platform/KeyEventTap.h"

#include <QList>

#include <memory>

namespace quorvel::test {

// Taps the test feeds with events, as the system would, and inspects: whether one is installed,
// enabled, and what it decided for each event.
class SimulatedKeyEventTap final : public platform::KeyEventTap {
public:
    std::unique_ptr<platform::EventTap> createSessionEventTap(quint64 eventMask, platform::TapCallback callback) override
    {
        requestedMasks.append(eventMask);
        if (refuseTaps)
            return nullptr;
        auto state = std::make_shared<TapState>(TapState{eventMask, std::move(callback), true});
        taps_.append(state);
        return std::make_unique<Tap>(state);
    }

    // Hands `event` to every installed, enabled tap that selects it; the last tap's verdict, or none
    // when no tap saw the event.
    std::optional<platform::TapVerdict> feed(const platform::TapEvent& event)
    {
        std::optional<platform::TapVerdict> verdict;
        for (const auto& state : liveTaps()) {
            if (state->enabled && (state->mask & platform::eventMaskBit(event.type)))
                verdict = state->callback(event);
        }
        return verdict;
    }

    // The system switching the taps off (`reason` is one of the two tap-disabled notifications): each
    // is disabled, then told so.
    void disableBySystem(platform::TapEventType reason = platform::TapEventType::tapDisabledByTimeout)
    {
        for (const auto& state : liveTaps()) {
            state->enabled = false;
            state->callback(platform::TapEvent{reason, std::nullopt});
        }
    }

    int installedTapCount() const { return int(liveTaps().size()); }
    bool isTapEnabled() const
    {
        const auto live = liveTaps();
        return !live.isEmpty() && live.constLast()->enabled;
    }

    // An auxiliary-control-button event of `keyCode` (0 volume up, 1 down, 2 brightness up, 3 down,
    // 7 mute, 16 play), pressed or released.
    static platform::TapEvent mediaKey(int keyCode, bool down, Qt::KeyboardModifiers modifiers = {})
    {
        const qint64 state = down ? 10 : 11;
        return platform::TapEvent{platform::TapEventType::systemDefined,
                                  platform::SystemDefinedEvent{8, (qint64(keyCode) << 16) | (state << 8), modifiers}};
    }

    bool refuseTaps = false;       // set: no tap can be made
    QList<quint64> requestedMasks; // every creation asked for, refused ones included

private:
    struct TapState {
        quint64 mask = 0;
        platform::TapCallback callback;
        bool enabled = true;
    };

    class Tap final : public platform::EventTap {
    public:
        explicit Tap(std::shared_ptr<TapState> state) : state_(std::move(state)) {}
        void setEnabled(bool enabled) override { state_->enabled = enabled; }
        bool isEnabled() const override { return state_->enabled; }

    private:
        std::shared_ptr<TapState> state_;
    };

    QList<std::shared_ptr<TapState>> liveTaps() const
    {
        QList<std::shared_ptr<TapState>> live;
        for (const auto& weak : taps_) {
            if (auto state = weak.lock())
                live.append(state);
        }
        return live;
    }

    QList<std::weak_ptr<TapState>> taps_;
};

} // namespace quorvel::test
