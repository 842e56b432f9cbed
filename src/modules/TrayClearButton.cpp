/*
 * Gives the base icon button its fixed symbol and text, and passes the caller's action on.
 */
#include "modules/TrayClearButton.h"

#include "design/SymbolName.h"

namespace quorvel {

TrayClearButton::TrayClearButton(std::function<void()> action, QWidget* parent)
    : ModuleIconButton("trash"_sym, QStringLiteral("Empty the shelf"), std::move(action), parent)
{
}

} // namespace quorvel
