#pragma once

#include <QtGlobal>

#include <memory>
#include <typeinfo>

namespace quorvel::platform {

// The registry of operating-system services. Each service is an abstract interface in platform/;
// production installs the Linux backends at start, tests install simulated ones from tests/support.
//
//     platform::install<SystemLog>(std::make_unique<SyslogBackend>());
//     platform::get<SystemLog>().write("Quorvel: ...");
template <typename Service>
class Registry {
public:
    static Service* instance() { return slot().get(); }
    static void install(std::unique_ptr<Service> backend) { slot() = std::move(backend); }

private:
    static std::unique_ptr<Service>& slot()
    {
        static std::unique_ptr<Service> backend;
        return backend;
    }
};

template <typename Service>
Service& get()
{
    Service* backend = Registry<Service>::instance();
    if (!backend)
        qFatal("platform service %s used before a backend was installed", typeid(Service).name());
    return *backend;
}

template <typename Service>
bool isInstalled()
{
    return Registry<Service>::instance() != nullptr;
}

// Installs `backend` and returns a pointer to it (still owned by the registry) for tests to drive.
template <typename Service, typename Backend>
Backend* install(std::unique_ptr<Backend> backend)
{
    Backend* raw = backend.get();
    Registry<Service>::install(std::move(backend));
    return raw;
}

} // namespace quorvel::platform
