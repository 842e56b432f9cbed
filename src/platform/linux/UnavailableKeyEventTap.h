#pragma once

#include "platform/KeyEventTap.h"

namespace quorvel::platform::linux_backend {

// No tap can be made, so every key keeps going to the desktop's own handling. Stands in until the
// media keys are grabbed on the X server.
class UnavailableKeyEventTap final : public KeyEventTap {
public:
    std::unique_ptr<EventTap> createSessionEventTap(quint64, TapCallback) override { return nullptr; }
};

} // namespace quorvel::platform::linux_backend
