#pragma once

#include <QString>

namespace quorvel {

// The running version ("0.9.0"), the one the program records as last seen and compares with.
inline QString applicationVersion()
{
    return QStringLiteral(QUORVEL_VERSION);
}

} // namespace quorvel
