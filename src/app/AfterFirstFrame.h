#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace quorvel {

// Backend work that waits for the panel's first frame (or the delegate's bound on it), so that the
// start never waits on what lies outside the program: `main` runs it when the launch completes.
// Main thread only.
class AfterFirstFrame {
public:
    // Runs `work` once the first frame is drawn, at once if it already is; nothing runs once
    // `context` is gone.
    void add(QObject* context, std::function<void()> work);
    // Runs what waited, in the order it was added; later calls do nothing.
    void run();

private:
    bool ran_ = false;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting_;
};

} // namespace quorvel
