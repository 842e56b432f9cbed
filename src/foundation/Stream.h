#pragma once

#include "foundation/MainQueue.h"
#include "foundation/Subscription.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel {

// A change stream over observable values: it delivers the current value at once, then every change.
// Built from a property's getter and NOTIFY signal and shaped by a few operators:
//
//     Stream<bool>::of(settings, &AppSettings::showHUD, &AppSettings::showHUDChanged)
//         .removeDuplicates()
//         .sink(this, [this](bool on) { updateHUDPipeline(on); });
//
// A source always delivers its current value synchronously first; `changesOnly()` relies on that.
template <typename T>
class Stream {
public:
    using Emit = std::function<void(const T&)>;
    using Attach = std::function<void(QObject* context, Subscription::State& state, Emit emit)>;

    explicit Stream(Attach attach) : attach_(std::move(attach)) {}

    // The value of `getter` on `object`, re-read whenever `notify` fires.
    template <typename Object, typename Getter, typename Signal>
    static Stream of(Object* object, Getter getter, Signal notify)
    {
        return Stream([object, getter, notify](QObject* context, Subscription::State& state, Emit emit) {
            QPointer<Object> guard(object);
            state.connections.push_back(QObject::connect(object, notify, context, [guard, getter, emit] {
                if (guard)
                    emit(std::invoke(getter, guard.data()));
            }));
            emit(std::invoke(getter, object));
        });
    }

    // Skips the current value: only later changes are delivered.
    Stream changesOnly() const
    {
        return Stream([attach = attach_](QObject* context, Subscription::State& state, Emit emit) {
            auto skipped = std::make_shared<bool>(false);
            attach(context, state, [skipped, emit](const T& value) {
                if (!*skipped) {
                    *skipped = true;
                    return;
                }
                emit(value);
            });
        });
    }

    // Skips a value equal to the one delivered last.
    Stream removeDuplicates() const
    {
        return Stream([attach = attach_](QObject* context, Subscription::State& state, Emit emit) {
            auto last = std::make_shared<std::optional<T>>();
            attach(context, state, [last, emit](const T& value) {
                if (*last && **last == value)
                    return;
                *last = value;
                emit(value);
            });
        });
    }

    // Re-delivers every value in a later turn of the main queue. A delivery still queued when the
    // subscription ends is dropped by the sink's own liveness check.
    Stream onMainQueue() const
    {
        return Stream([attach = attach_](QObject* context, Subscription::State& state, Emit emit) {
            QPointer<QObject> guard(context);
            attach(context, state, [guard, emit](const T& value) {
                mainQueue::async(guard.data(), [guard, emit, value] {
                    if (guard)
                        emit(value);
                });
            });
        });
    }

    template <typename F>
    auto map(F transform) const
    {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        return Stream<U>([attach = attach_, transform](QObject* context, Subscription::State& state,
                                                       typename Stream<U>::Emit emit) {
            attach(context, state, [transform, emit](const T& value) { emit(transform(value)); });
        });
    }

    // The latest values of two streams combined; delivers once both have delivered, then on each change.
    template <typename U, typename F>
    static auto combine(const Stream<T>& first, const Stream<U>& second, F combiner)
    {
        using R = std::decay_t<std::invoke_result_t<F, const T&, const U&>>;
        return Stream<R>([a = first, b = second, combiner](QObject* context, Subscription::State& state,
                                                           typename Stream<R>::Emit emit) {
            struct Latest {
                std::optional<T> first;
                std::optional<U> second;
            };
            auto latest = std::make_shared<Latest>();
            auto deliver = [latest, combiner, emit] {
                if (latest->first && latest->second)
                    emit(combiner(*latest->first, *latest->second));
            };
            a.attachTo(context, state, [latest, deliver](const T& value) {
                latest->first = value;
                deliver();
            });
            b.attachTo(context, state, [latest, deliver](const U& value) {
                latest->second = value;
                deliver();
            });
        });
    }

    // Starts delivering to `handler` while `context` lives and the returned subscription is held.
    [[nodiscard]] Subscription sink(QObject* context, std::function<void(const T&)> handler) const
    {
        auto state = std::make_shared<Subscription::State>();
        QPointer<QObject> guard(context);
        std::weak_ptr<Subscription::State> weak = state;
        attach_(context, *state, [guard, weak, handler = std::move(handler)](const T& value) {
            auto live = weak.lock();
            if (!live || !live->alive || !guard)
                return;
            handler(value);
        });
        return Subscription(state);
    }

    void attachTo(QObject* context, Subscription::State& state, Emit emit) const { attach_(context, state, std::move(emit)); }

private:
    Attach attach_;
};

} // namespace quorvel
