#pragma once

#include <functional>
#include <vector>

namespace quorvel {

// Backend work that waits for the panel's first frame (or the delegate's bound on it), so that the
// start never waits on what lies outside the program: `main` runs it when the delegate's launch
// completes. The work may touch the backends of main's scope, which outlive the delegate and so
// every run. Main thread only.
class AfterFirstFrame {
public:
    // Runs `work` once the first frame is drawn, at once if it already is.
    void add(std::function<void()> work);
    // Runs what waited, in the order it was added; later calls do nothing.
    void run();

private:
    bool ran_ = false;
    std::vector<std::function<void()>> waiting_;
};

} // namespace quorvel
