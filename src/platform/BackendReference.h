#pragma once

#include "platform/Platform.h"

namespace quorvel::platform {

// The backend a service model works with: the one it was handed, else the installed one, asked for
// the first time the model uses it. A model that exists from the program's start but runs only after
// the panel's first frame thereby makes its backend (and loads what the backend needs) only then.
// The first use is on the main thread, where backends are made.
template <typename Service>
class BackendReference {
public:
    BackendReference() = default;
    BackendReference(Service& backend) : backend_(&backend) {}

    Service& operator*() const { return resolved(); }
    Service* operator->() const { return &resolved(); }

private:
    Service& resolved() const
    {
        if (!backend_)
            backend_ = &get<Service>();
        return *backend_;
    }

    mutable Service* backend_ = nullptr;
};

} // namespace quorvel::platform
