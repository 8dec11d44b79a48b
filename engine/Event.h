#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A multicast callback. Listeners run in the order they were added, once per addition (adding the
// same callable twice makes it run twice). A listener that throws ends that raise: the ones after
// it are skipped and the exception reaches the raiser.
//
// Adding or removing listeners while a raise runs is safe: a listener added during a raise first
// runs on the next raise, and a listener removed during a raise is not called afterwards (its
// callable stays alive until the raise is over, so a listener may remove itself).
template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Add(Listener listener) {
        const ListenerId id = _nextId++;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }

    // Removes one listener; false when the id is not (or no longer) subscribed.
    bool Remove(ListenerId id) {
        for (auto& entry : _entries) {
            if (entry->live && entry->id == id) {
                entry->live = false;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& entry : _entries) {
            entry->live = false;
        }
        Compact();
    }

    bool HasListeners() const { return ListenerCount() > 0; }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : _entries) {
            count += entry->live ? 1 : 0;
        }
        return count;
    }

    // Raises the event; nothing happens when nobody listens.
    void Invoke(Args... args) const {
        if (_entries.empty()) {
            return;
        }
        RaiseGuard guard{*this};
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = _entries[i].get();
            if (entry->live && entry->listener) {
                entry->listener(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        bool live;
    };

    struct RaiseGuard {
        const Event& event;
        explicit RaiseGuard(const Event& e) : event(e) { ++event._raiseDepth; }
        ~RaiseGuard() {
            --event._raiseDepth;
            event.Compact();
        }
    };

    void Compact() const {
        if (_raiseDepth > 0) {
            return;
        }
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    }

    mutable std::vector<std::unique_ptr<Entry>> _entries;
    mutable int _raiseDepth = 0;
    ListenerId _nextId = 1;
};

} // namespace engine
