#pragma once

#include "modules/ModuleIconButton.h"

namespace quorvel {

// Forgets the whole clipboard history when clicked, without asking.
class ClipboardClearButton : public ModuleIconButton {
    Q_OBJECT
public:
    explicit ClipboardClearButton(std::function<void()> action, QWidget* parent = nullptr);
};

} // namespace quorvel
