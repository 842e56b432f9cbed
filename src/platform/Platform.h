#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace quorvel::platform {

// Ends the program, naming `service`, unless called on the application's main thread.
void requireMainThreadToMake(const char* service);

// The registry of operating-system services. Each service is an abstract interface in platform/;
// production installs the Linux backends at start, tests install simulated ones from tests/support.
// A backend may also be installed as the means to make it, made when the service is first asked for
// (on the main thread: backends are QObjects that live on it).
//
//     platform::install<SystemLog>(std::make_unique<SyslogBackend>());
//     platform::get<SystemLog>().write("Quorvel: ...");
template <typename Service>
class Registry {
public:
    using Make = std::function<std::unique_ptr<Service>()>;

    static Service* instance()
    {
        if (!slot() && make()) {
            requireMainThreadToMake(typeid(Service).name());
            slot() = std::exchange(make(), nullptr)();
        }
        return slot().get();
    }
    static bool holdsBackend() { return slot() || make(); }
    static void install(std::unique_ptr<Service> backend)
    {
        make() = nullptr;
        slot() = std::move(backend);
    }
    static void installOnFirstUse(Make backend)
    {
        slot().reset();
        make() = std::move(backend);
    }

private:
    static std::unique_ptr<Service>& slot()
    {
        static std::unique_ptr<Service> backend;
        return backend;
    }
    static Make& make()
    {
        static Make backend;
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

// Whether the service has a backend, made or still to be made (asking does not make it).
template <typename Service>
bool isInstalled()
{
    return Registry<Service>::holdsBackend();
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
