#pragma once

namespace quorvel {

// A piece of scheduled work that can be called off. Cancelling twice, or after it ran, does nothing.
class Cancellable {
public:
    virtual ~Cancellable() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

} // namespace quorvel
