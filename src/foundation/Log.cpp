/*
 * Checks the category level first, then that a backend exists, so the backend is fetched only when
 * installed.
 */
#include "foundation/Log.h"

#include "platform/Platform.h"
#include "platform/SystemLog.h"

namespace quorvel::log {

void write(Area area, const QString& message)
{
    if (!area().isInfoEnabled() || !platform::isInstalled<platform::SystemLog>())
        return;
    platform::get<platform::SystemLog>().write(QStringLiteral("Quorvel: ") + message);
}

} // namespace quorvel::log
