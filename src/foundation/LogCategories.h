#pragma once

#include <QLoggingCategory>

// One logging category per area of the program. Each area's log lines are info-level messages of its
// category, on by default; debug output is off by default and can be turned on for one area, e.g.
// QT_LOGGING_RULES="quorvel.media.debug=true".
namespace quorvel {

Q_DECLARE_LOGGING_CATEGORY(lcApp)         // quorvel.app: start-up, shell, quitting
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)  // quorvel.foundation: scheduler and background work
Q_DECLARE_LOGGING_CATEGORY(lcPreferences) // quorvel.preferences: the preferences store and its file
Q_DECLARE_LOGGING_CATEGORY(lcNotch)       // quorvel.notch: the notch, its window and the hot key
Q_DECLARE_LOGGING_CATEGORY(lcMedia)       // quorvel.media: now playing and its adapter
Q_DECLARE_LOGGING_CATEGORY(lcDevices)     // quorvel.devices: audio output, power, brightness

} // namespace quorvel
