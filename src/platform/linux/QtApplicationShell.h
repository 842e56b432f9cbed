#pragma once

#include "platform/ApplicationShell.h"

namespace quorvel::platform::linux_backend {

// Linux desktops have no dock to leave: the policy is kept for the program to read back, and
// activating means the program's own windows raise themselves. Termination quits the main loop in a
// later turn, so that it also works when asked before the loop runs or from inside an event handler.
class QtApplicationShell final : public ApplicationShell {
public:
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    ActivationPolicy activationPolicy() const override { return policy_; }
    void activate() override {}
    void requestTermination() override;

private:
    ActivationPolicy policy_ = ActivationPolicy::regular;
};

} // namespace quorvel::platform::linux_backend
