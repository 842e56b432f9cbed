#pragma once

#include "foundation/LogCategories.h"

#include <QString>

namespace quorvel::log {

// Writes one line to the system log, prefixed "Quorvel: ", as an info message of `area`: written
// unless the area's info level is turned off (QT_LOGGING_RULES="quorvel.media.info=false"). Quietly
// dropped when no log backend is installed (early start-up, tools).
using Area = const QLoggingCategory& (*)();
void write(Area area, const QString& message);

} // namespace quorvel::log
