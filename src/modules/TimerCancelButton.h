#pragma once

#include "modules/ModuleIconButton.h"

namespace quorvel {

// Ends the countdown when clicked, without asking.
class TimerCancelButton : public ModuleIconButton {
    Q_OBJECT
public:
    explicit TimerCancelButton(std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace quorvel
