#pragma once

#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvel::platform {

// The lifetime of the production backends. `main` keeps one in its own scope, after the application
// object: when it goes it first releases the shared models built on the backends (newest first), then
// uninstalls every backend it installed in reverse order, so none of them outlives the display
// connection or the event loop it uses. Tests install their simulated backends without a scope; those
// live for the process.
class BackendScope {
public:
    BackendScope();
    ~BackendScope();
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

    template <typename Service, typename Backend>
    Backend* install(std::unique_ptr<Backend> backend)
    {
        Backend* raw = platform::install<Service>(std::move(backend));
        uninstallers_.push_back([] { Registry<Service>::install(nullptr); });
        return raw;
    }

    // As install, but the backend is made by `make` (returning std::unique_ptr<Backend>) when the
    // service is first asked for, so one that nothing needs at start costs nothing then. It goes in
    // its place in the reverse order all the same; one never asked for is never made.
    template <typename Service, typename Make>
    void installOnFirstUse(Make make)
    {
        Registry<Service>::installOnFirstUse(std::move(make));
        uninstallers_.push_back([] { Registry<Service>::install(nullptr); });
    }

    // Runs `release` when the current scope ends, before its backends go. Without a scope it is
    // dropped: the shared object then lives for the process, as under test.
    static void releaseBeforeBackends(std::function<void()> release);

private:
    std::vector<std::function<void()>> releases_;
    std::vector<std::function<void()>> uninstallers_;
};

// The process's one `T`, made by `make` (returning std::unique_ptr<T>) on first use and released with
// the backend scope. Main thread only. Each call site's lambda makes its own instance.
template <typename T, typename Make>
T& sharedInstance(Make make)
{
    static T* instance = nullptr;
    if (!instance) {
        instance = make().release();
        BackendScope::releaseBeforeBackends([] { delete std::exchange(instance, nullptr); });
    }
    return *instance;
}

} // namespace quorvel::platform
