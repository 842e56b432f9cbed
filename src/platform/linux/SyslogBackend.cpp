#include "platform/linux/SyslogBackend.h"

#include <syslog.h>

namespace quorvel::platform::linux_backend {

SyslogBackend::SyslogBackend()
{
    // Also to standard error, which desktop sessions collect in their journal.
    openlog("quorvel", LOG_PID | LOG_PERROR, LOG_USER);
}

SyslogBackend::~SyslogBackend()
{
    closelog();
}

void SyslogBackend::write(const QString& line)
{
    syslog(LOG_NOTICE, "%s", line.toUtf8().constData());
}

} // namespace quorvel::platform::linux_backend
