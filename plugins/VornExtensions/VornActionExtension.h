#pragma once

#include "engine/Event.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace Assets::Plugins::Vorn::VornExtensions {

// Raising of events and single callbacks that tolerates having no listener.
class VornActionExtension {
public:
    // Runs the event's listeners in subscription order; nothing when it has none. A listener's
    // exception is not caught: it reaches the caller and the later listeners do not run.
    template <class... Args, class... Values>
    static void SafeInvoke(const engine::Event<Args...>& source, Values&&... values) {
        static_assert(sizeof...(Args) <= 8, "events carry at most eight values");
        source.Invoke(std::forward<Values>(values)...);
    }

    // Calls the callback when it is set.
    template <class... Args, class... Values>
    static void SafeInvoke(const std::function<void(Args...)>& source, Values&&... values) {
        static_assert(sizeof...(Args) <= 8, "callbacks carry at most eight values");
        if (source) {
            source(std::forward<Values>(values)...);
        }
    }

    // Calls `action(source)` and hands `source` back, so that configuring calls can be chained.
    template <class T, class Action> static T& Chain(T& source, Action&& action) {
        if constexpr (requires { static_cast<bool>(action); }) {
            if (!static_cast<bool>(action)) {
                throw std::invalid_argument("Chain needs an action");
            }
        }
        std::forward<Action>(action)(source);
        return source;
    }
};

} // namespace Assets::Plugins::Vorn::VornExtensions
