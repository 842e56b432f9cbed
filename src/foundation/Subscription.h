#pragma once

#include <QMetaObject>

#include <memory>
#include <vector>

namespace quorvel {

// The live end of a change stream: its signal connections and an alive flag that pending main-queue
// deliveries check. Cancelling (or destroying) it stops every delivery at once.
class Subscription {
public:
    struct State {
        std::vector<QMetaObject::Connection> connections;
        bool alive = true;
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel();
    bool isActive() const { return state_ && state_->alive; }

private:
    std::shared_ptr<State> state_;
};

// The set of subscriptions an owner keeps and releases with itself.
class SubscriptionSet {
public:
    void add(Subscription subscription) { items_.push_back(std::move(subscription)); }
    SubscriptionSet& operator+=(Subscription subscription)
    {
        add(std::move(subscription));
        return *this;
    }
    void clear() { items_.clear(); }
    bool isEmpty() const { return items_.empty(); }

private:
    std::vector<Subscription> items_;
};

} // namespace quorvel
