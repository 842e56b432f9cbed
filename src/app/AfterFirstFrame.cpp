#include "app/AfterFirstFrame.h"

namespace quorvel {

void AfterFirstFrame::add(QObject* context, std::function<void()> work)
{
    if (ran_) {
        if (context)
            work();
        return;
    }
    waiting_.emplace_back(context, std::move(work));
}

void AfterFirstFrame::run()
{
    if (ran_)
        return;
    ran_ = true;
    // Work may add more work, which then runs at once.
    for (auto& [context, work] : std::exchange(waiting_, {}))
        if (context)
            work();
}

} // namespace quorvel
