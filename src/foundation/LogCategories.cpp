/*
 * Gives each declared category its one definition; QtInfoMsg is the lowest level enabled by
 * default, so debug starts off.
 */
#include "foundation/LogCategories.h"

namespace quorvel {

Q_LOGGING_CATEGORY(lcApp, "quorvel.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFoundation, "quorvel.foundation", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPreferences, "quorvel.preferences", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotch, "quorvel.notch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMedia, "quorvel.media", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDevices, "quorvel.devices", QtInfoMsg)

} // namespace quorvel
