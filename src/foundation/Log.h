#pragma once

#include <QString>

namespace quorvel::log {

// Writes one line to the system log, prefixed "Quorvel: ". Quietly dropped when no log backend is
// installed (early start-up, tools).
void write(const QString& message);

} // namespace quorvel::log
