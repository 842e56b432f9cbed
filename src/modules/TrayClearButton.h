#pragma once

#include "modules/ModuleIconButton.h"

namespace quorvel {

// Empties the shelf when clicked, without asking.
class TrayClearButton : public ModuleIconButton {
    Q_OBJECT
public:
    explicit TrayClearButton(std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace quorvel
