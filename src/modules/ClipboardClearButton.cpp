/*
 * Gives the icon button its trash symbol and tooltip; the clearing itself is the caller's action.
 */
#include "modules/ClipboardClearButton.h"

#include "design/SymbolName.h"

namespace quorvel {

ClipboardClearButton::ClipboardClearButton(std::function<void()> action, QWidget* parent)
    : ModuleIconButton("trash"_sym, QStringLiteral("Forget everything copied so far"), std::move(action), parent)
{
}

} // namespace quorvel
