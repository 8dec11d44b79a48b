#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct RoutineState;

// A cooperative routine: a coroutine that runs on the main thread a step at a time and waits with
// `co_await` for time, frames, conditions or other routines. A component starts it with
// StartRoutine; its first step runs inside that call.
//
//     engine::Routine Blink(float seconds) {
//         co_await engine::WaitForSeconds(seconds);
//         ...
//     }
class Routine {
public:
    struct promise_type;
    using HandleType = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(HandleType self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(HandleType::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    struct NestedAwaiter;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(_handle); }
    NestedAwaiter operator co_await() && noexcept;

    HandleType Release() noexcept { return std::exchange(_handle, {}); }

private:
    explicit Routine(HandleType handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }

    HandleType _handle;
};

// Awaiting a routine runs it inside the awaiting one: it starts at once, the caller goes on when it
// ends, and an exception it lets out reaches the caller.
struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child._handle || child._handle.done(); }
    std::coroutine_handle<> await_suspend(HandleType parent) noexcept;
    void await_resume();
};

inline Routine::NestedAwaiter Routine::operator co_await() && noexcept {
    return NestedAwaiter{std::move(*this)};
}

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    FixedUpdate,
    Until,
    While,
    Routine,
};

// Refers to a started routine. It stays set after the routine has ended until Reset().
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsSet() const { return _set; }
    bool IsRunning() const;
    void Reset() {
        _state.reset();
        _set = false;
    }

    struct Awaiter {
        std::weak_ptr<RoutineState> state;
        bool await_ready() const noexcept;
        void await_suspend(Routine::HandleType waiting) const;
        void await_resume() const noexcept {}
    };
    // Waits until the routine has ended: goes on at once when it already has, right after its last
    // step when it returns, and on the next frame's routine pass when it was stopped.
    Awaiter operator co_await() const { return Awaiter{_state}; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)), _set(true) {}

    std::weak_ptr<RoutineState> _state;
    bool _set = false;
};

// Resumes on the next frame, after the updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting) const;
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of game time have passed; stands still while the time scale is 0.
// Always lasts at least until the next frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting) const;
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering and before destroyed objects go.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting) const;
    void await_resume() const noexcept {}
};

// Resumes right after the next fixed step's fixed updates.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting) const;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the condition holds. The condition is tested once per
// frame after the updates. This is also the way to make other things awaitable: give the type an
// `operator co_await` that returns a WaitUntil on its own completion.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting);
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the condition no longer holds.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType waiting);
    void await_resume() const noexcept {}
};

} // namespace engine
