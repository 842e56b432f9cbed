#pragma once

#include "support/SimulatedPlatform.h"

namespace quorvel::test {

// The simulated platform, installed once for this executable, with the shared preferences put back to
// a known state before each test.
SimulatedPlatform& wiringPlatform();
void resetSharedPreferences();

} // namespace quorvel::test
