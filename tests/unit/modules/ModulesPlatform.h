#pragma once

#include "support/SimulatedPlatform.h"

namespace quorvel::test {

// The whole simulated platform, installed once per test executable: process-wide models (the
// settings, the accessibility preferences) hold on to the services they first found.
inline const SimulatedPlatform& modulesPlatform()
{
    static const SimulatedPlatform all = SimulatedPlatform::install();
    return all;
}

} // namespace quorvel::test
