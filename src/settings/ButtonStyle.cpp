/*
 * Maps the glass preference to a button look, so callers need not branch themselves.
 */
#include "settings/ButtonStyle.h"

namespace quorvel {

ButtonLook glassButtonStyle(bool glass)
{
    return glass ? ButtonLook::glass : ButtonLook::bordered;
}

ButtonLook glassProminentButtonStyle(bool glass)
{
    return glass ? ButtonLook::glassProminent : ButtonLook::borderedProminent;
}

} // namespace quorvel
