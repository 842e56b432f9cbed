#pragma once

#include "foundation/MainQueue.h"
#include "platform/LocationServices.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace quorvel::test {

class SimulatedLocationManager;

// What every simulated manager shares: the program's authorisation and the live managers.
struct SimulatedLocationState {
    platform::LocationAuthorizationStatus status = platform::LocationAuthorizationStatus::notDetermined;
    // How the user answers the when-in-use prompt; absent: it stays open.
    std::optional<platform::LocationAuthorizationStatus> promptAnswer;
    QList<QPointer<SimulatedLocationManager>> managers;

    void changeStatus(platform::LocationAuthorizationStatus newStatus);
};

// One manager; records what its owner asked.
class SimulatedLocationManager final : public platform::LocationManager {
public:
    explicit SimulatedLocationManager(std::shared_ptr<SimulatedLocationState> state) : state_(std::move(state)) {}

    platform::LocationAuthorizationStatus authorizationStatus() const override { return state_->status; }
    void setDesiredAccuracy(platform::LocationAccuracy value) override { accuracy = value; }

    void requestWhenInUseAuthorization() override
    {
        ++authorizationRequests;
        if (state_->status != platform::LocationAuthorizationStatus::notDetermined || !state_->promptAnswer)
            return;
        mainQueue::async(this, [state = state_, answer = *state_->promptAnswer] { state->changeStatus(answer); });
    }

    void requestLocation() override
    {
        ++locationRequests;
        waitingForLocation = true;
    }

    void emitAuthorizationChange() { Q_EMIT didChangeAuthorization(); }
    void answer(const QList<platform::Location>& locations)
    {
        waitingForLocation = false;
        Q_EMIT didUpdateLocations(locations);
    }
    void fail(const QString& error)
    {
        waitingForLocation = false;
        Q_EMIT didFailWithError(error);
    }

    std::optional<platform::LocationAccuracy> accuracy; // absent until the owner sets one
    int authorizationRequests = 0;
    int locationRequests = 0;
    bool waitingForLocation = false;

private:
    std::shared_ptr<SimulatedLocationState> state_;
};

inline void SimulatedLocationState::changeStatus(platform::LocationAuthorizationStatus newStatus)
{
    if (newStatus == status)
        return;
    status = newStatus;
    const auto told = managers; // a manager may be made or dropped while one is told
    for (const auto& manager : told) {
        if (manager)
            manager->emitAuthorizationChange();
    }
}

// The location service the test drives: it changes the authorisation (every manager is told, as the
// system tells each one) and answers the open location requests.
class SimulatedLocationServices final : public platform::LocationServices {
public:
    std::unique_ptr<platform::LocationManager> makeManager() override
    {
        auto manager = std::make_unique<SimulatedLocationManager>(state_);
        state_->managers.append(manager.get());
        return manager;
    }

    void setAuthorizationStatus(platform::LocationAuthorizationStatus status) { state_->changeStatus(status); }
    platform::LocationAuthorizationStatus authorizationStatus() const { return state_->status; }
    void setPromptAnswer(std::optional<platform::LocationAuthorizationStatus> answer) { state_->promptAnswer = answer; }

    // Answers every manager that waits for a location.
    void deliverLocation(const platform::Location& location)
    {
        for (SimulatedLocationManager* manager : managers()) {
            if (manager->waitingForLocation)
                manager->answer({location});
        }
    }
    void failLocationRequests(const QString& error)
    {
        for (SimulatedLocationManager* manager : managers()) {
            if (manager->waitingForLocation)
                manager->fail(error);
        }
    }

    // The managers still alive, oldest first.
    QList<SimulatedLocationManager*> managers() const
    {
        QList<SimulatedLocationManager*> live;
        for (const auto& manager : state_->managers) {
            if (manager)
                live.append(manager.data());
        }
        return live;
    }

private:
    std::shared_ptr<SimulatedLocationState> state_ = std::make_shared<SimulatedLocationState>();
};

} // namespace quorvel::test
