#pragma once

#include <QtGlobal>

namespace quorvel::test {

// A wall-clock bound, in milliseconds, for work whose cost shows its complexity (linear, not
// quadratic). Instrumented builds do the same work several times slower, so the sanitizer run
// stretches such bounds by QUORVEL_TEST_TIME_SCALE; the slow forms these bounds guard against still
// overshoot them many times over.
inline qint64 complexityBoundMs(qint64 milliseconds)
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QUORVEL_TEST_TIME_SCALE", &ok);
    return ok && scale > 1 ? milliseconds * scale : milliseconds;
}

} // namespace quorvel::test
