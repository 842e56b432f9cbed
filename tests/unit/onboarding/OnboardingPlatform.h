#pragma once

#include "support/SimulatedPlatform.h"

// The simulated backends, installed once for every test class of this executable.
inline const quorvel::test::SimulatedPlatform& onboardingPlatform()
{
    static const quorvel::test::SimulatedPlatform platform = quorvel::test::SimulatedPlatform::install();
    return platform;
}
