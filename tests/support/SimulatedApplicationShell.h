/*
 * Stands in for the application shell by recording what the program asks of it, so a termination
 * request only raises a counter and nothing quits.
 */
#pragma once

#include "platform/ApplicationShell.h"

#include <QList>

namespace quorvel::test {

// Records policy switches, activations and termination requests.
class SimulatedApplicationShell final : public platform::ApplicationShell {
public:
    void setActivationPolicy(platform::ActivationPolicy value) override
    {
        policy = value;
        // Appended even when the value equals the current policy, so tests can see redundant
        // switches too.
        policyChanges.append(value);
    }
    platform::ActivationPolicy activationPolicy() const override { return policy; }
    void activate() override { activations += 1; }
    void requestTermination() override { terminationRequests += 1; }

    platform::ActivationPolicy policy = platform::ActivationPolicy::regular;
    QList<platform::ActivationPolicy> policyChanges;
    int activations = 0;
    int terminationRequests = 0;
};

} // namespace quorvel::test
