#include "platform/BackendScope.h"

namespace quorvel::platform {

namespace {
BackendScope* current = nullptr;
} // namespace

BackendScope::BackendScope()
{
    if (current)
        qFatal("a second backend scope was opened while one is live");
    current = this;
}

BackendScope::~BackendScope()
{
    // The scope stays current while releasing: a model first touched by another's release is
    // released in the same pass.
    while (!releases_.empty()) {
        auto release = std::move(releases_.back());
        releases_.pop_back();
        release();
    }
    current = nullptr;
    for (auto it = uninstallers_.rbegin(); it != uninstallers_.rend(); ++it)
        (*it)();
}

void BackendScope::releaseBeforeBackends(std::function<void()> release)
{
    if (current)
        current->releases_.push_back(std::move(release));
}

} // namespace quorvel::platform
