#pragma once

#include <memory>

namespace engine {

// A reference to an object or component that knows whether its target still lives. Targets expose
// `LifeToken()`, which expires when they are destroyed (at the end of the frame of the destroy
// call); until then the handle still reaches them.
template <class T> class Handle {
public:
    Handle() = default;
    Handle(T* target) : _target(target) {
        if (target != nullptr) {
            _token = target->LifeToken();
        }
    }
    Handle(T& target) : Handle(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return _token.expired() ? nullptr : _target; }
    bool IsAlive() const { return !_token.expired(); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    void Reset() {
        _target = nullptr;
        _token.reset();
    }

    // Two handles are equal when they refer to the same live target (or both to none).
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _token;
};

} // namespace engine
