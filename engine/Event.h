#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

// A listener that stays subscribed as long as this value lives: destroying or resetting it removes
// the listener from its event. Components hold theirs as fields, so a listener never outlives the
// object it captures. Safe in every order: when the event is destroyed first, the subscription
// simply becomes empty. Move-only; moving hands the listener over without a gap.
//
//   _loaded = user.OnUserDataLoaded.Subscribe([this] { Refresh(); });
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _event(std::exchange(other._event, {})), _remove(std::exchange(other._remove, nullptr)),
          _target(std::exchange(other._target, nullptr)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _event = std::exchange(other._event, {});
            _remove = std::exchange(other._remove, nullptr);
            _target = std::exchange(other._target, nullptr);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    // Removes the listener now (a no-op when empty or when the event is gone).
    void Reset() {
        if (_remove != nullptr && !_event.expired()) {
            _remove(_target, _id);
        }
        _event.reset();
        _remove = nullptr;
        _target = nullptr;
        _id = 0;
    }

    // True while the event lives and the listener is still subscribed through this value.
    bool IsSubscribed() const { return _remove != nullptr && !_event.expired(); }
    explicit operator bool() const { return IsSubscribed(); }

private:
    template <class... Args> friend class Event;
    using RemoveFn = void (*)(void* event, ListenerId id);

    Subscription(std::weak_ptr<const void> event, RemoveFn remove, void* target, ListenerId id)
        : _event(std::move(event)), _remove(remove), _target(target), _id(id) {}

    std::weak_ptr<const void> _event; // expires with the event
    RemoveFn _remove = nullptr;
    void* _target = nullptr;
    ListenerId _id = 0;
};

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

    // Adds a listener that is removed when the returned subscription goes (see Subscription).
    [[nodiscard]] Subscription Subscribe(Listener listener) {
        if (!_lifeToken) {
            _lifeToken = std::make_shared<char>(0);
        }
        const ListenerId id = Add(std::move(listener));
        return Subscription(
            _lifeToken,
            [](void* event, ListenerId listenerId) { static_cast<Event*>(event)->Remove(listenerId); }, this,
            id);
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
    std::shared_ptr<const void> _lifeToken; // made on the first Subscribe; its end empties subscriptions
};

} // namespace engine
