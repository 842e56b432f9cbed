#pragma once

#include <functional>

namespace quorvel {

// Runs `work` as one task on a thread of Qt's global pool and waits for it. Qt's raster engine hands
// a translucent fill of many spans to that pool in pieces and waits for each, unless it already runs
// on one of the pool's threads: painting done in here costs one hand-over instead of hundreds. Runs
// `work` right here when that is already such a thread or none is free.
void runAsOnePoolTask(const std::function<void()>& work);

} // namespace quorvel
