/*
 * Ends a stream's deliveries and releases its state; a second cancel() finds no state and does
 * nothing.
 */
#include "foundation/Subscription.h"

#include <QObject>

namespace quorvel {

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Subscription::cancel()
{
    if (!state_)
        return;
    // Lowered before disconnecting, so a delivery already holding the state sees the end.
    state_->alive = false;
    for (const auto& connection : state_->connections)
        QObject::disconnect(connection);
    state_->connections.clear();
    state_.reset();
}

} // namespace quorvel
