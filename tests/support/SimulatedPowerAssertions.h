#pragma once

#include "platform/PowerAssertions.h"

#include <QList>

#include <functional>
#include <optional>

namespace quorvel::test {

// Grants assertions (or refuses them with the status the test picks) and records what was asked. It
// answers at once, or, with `answerLater`, only when the test calls `answer()`.
class SimulatedPowerAssertions final : public platform::PowerAssertions {
public:
    struct Creation {
        platform::PowerAssertionType type;
        platform::PowerAssertionLevel level;
        QString name;
        bool operator==(const Creation&) const = default;
    };

    void createAssertionWithName(platform::PowerAssertionType type, platform::PowerAssertionLevel level, const QString& name,
                                 CreationHandler done) override
    {
        creations.append({type, level, name});
        if (answerLater)
            unanswered.append(std::move(done));
        else
            done(decide());
    }

    // Answers the oldest creation still waiting.
    void answer()
    {
        if (!unanswered.isEmpty())
            unanswered.takeFirst()(decide());
    }

    platform::PowerStatus releaseAssertion(platform::PowerAssertionID assertion) override
    {
        releases.append(assertion);
        return held.removeOne(assertion) ? platform::powerStatus::success : platform::powerStatus::badArgument;
    }

    std::optional<platform::PowerStatus> refuseWith; // set: every creation fails with this status
    bool answerLater = false;
    QList<CreationHandler> unanswered;
    QList<Creation> creations;                       // every creation asked for, refused ones included
    QList<platform::PowerAssertionID> releases;      // every release asked for
    QList<platform::PowerAssertionID> held;          // granted and not released

private:
    platform::PowerAssertionCreation decide()
    {
        if (refuseWith)
            return {*refuseWith, 0};
        const platform::PowerAssertionID id = nextId++;
        held.append(id);
        return {platform::powerStatus::success, id};
    }

    platform::PowerAssertionID nextId = 1;
};

} // namespace quorvel::test
