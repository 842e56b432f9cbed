#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace quorvel {

// A control's two-way link to one observable value: read it, write it, and hear when it changes.
// Built from a property's getter, setter and NOTIFY signal; the owner must outlive the controls bound
// to it (the preferences store lives for the process).
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(const T&)> set;
    // Calls `onChange` after every change of the value, for as long as `context` lives.
    std::function<void(QObject* context, std::function<void()> onChange)> observe;

    template <typename Owner, typename Getter, typename Setter, typename Signal>
    static Binding of(Owner* owner, Getter getter, Setter setter, Signal notify)
    {
        Binding binding;
        binding.get = [owner, getter] { return T(std::invoke(getter, owner)); };
        binding.set = [owner, setter](const T& value) { std::invoke(setter, owner, value); };
        binding.observe = [owner, notify](QObject* context, std::function<void()> onChange) {
            QObject::connect(owner, notify, context, [onChange = std::move(onChange)] { onChange(); });
        };
        return binding;
    }

    // The same value with `transform` applied to every write (the sliders' snapping).
    Binding withWrite(std::function<T(const T&)> transform) const
    {
        Binding binding = *this;
        binding.set = [set = set, transform = std::move(transform)](const T& value) { set(transform(value)); };
        return binding;
    }
};

} // namespace quorvel
