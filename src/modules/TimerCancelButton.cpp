/*
 * Supplies the base icon button with a fixed symbol and text, and moves the caller's action into
 * it.
 */
#include "modules/TimerCancelButton.h"

#include "design/SymbolName.h"

namespace quorvel {

TimerCancelButton::TimerCancelButton(std::function<void()> action, QWidget* parent)
    : ModuleIconButton("xmark"_sym, QStringLiteral("Cancel the timer"), std::move(action), parent)
{
}

} // namespace quorvel
