#include "app/AfterFirstFrame.h"

#include <utility>

namespace quorvel {

void AfterFirstFrame::add(std::function<void()> work)
{
    if (ran_) {
        work();
        return;
    }
    waiting_.push_back(std::move(work));
}

void AfterFirstFrame::run()
{
    if (ran_)
        return;
    ran_ = true;
    // Work may add more work, which then runs at once.
    for (const std::function<void()>& work : std::exchange(waiting_, {}))
        work();
}

} // namespace quorvel
