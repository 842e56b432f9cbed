#pragma once

#include "platform/SystemSound.h"

#include <QApplication>

namespace quorvel::platform::linux_backend {

// The bell of the windowing system.
class QtSystemSound final : public SystemSound {
public:
    void beep() override { QApplication::beep(); }
};

} // namespace quorvel::platform::linux_backend
