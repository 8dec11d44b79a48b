#pragma once

#include <utility>

#include "engine/Handle.h"

namespace Assets::Scripts {

// Wraps a callback that a popup, page or store answer may call after its owner is gone (a restart
// destroys the controllers while views and queued records still hold their callbacks): it runs with
// the owner while the owner lives and does nothing afterwards.
template <class T, class F> auto WhileAlive(T* owner, F callback) {
    return [self = engine::Handle<T>(owner), callback = std::move(callback)](auto&&... args) {
        if (T* alive = self.Get()) {
            callback(*alive, std::forward<decltype(args)>(args)...);
        }
    };
}

} // namespace Assets::Scripts
