#pragma once

#include "engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
class Time;

// One running routine: its coroutine frames and what it waits for.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    RoutineScheduler* scheduler = nullptr;
    Routine::HandleType root;
    std::coroutine_handle<> current;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::int64_t stamp = 0;
    std::function<bool()> condition;
    std::weak_ptr<RoutineState> awaited;
    // Routines waiting for this one; they resume as soon as it returns.
    std::vector<std::weak_ptr<RoutineState>> waiters;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Runs every routine of the runtime. Routines resume in the order they were started.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(Component& owner);
    void StopAll();

    std::size_t RunningCount() const;

    void ResumeAfterFixedStep();
    void ResumeAfterUpdate();
    void ResumeAtEndOfFrame();

    // Used by the awaitables: the routine now waits for `kind`.
    void BeginWait(Routine::HandleType waiting, WaitKind kind, double seconds = 0.0);
    void BeginConditionWait(Routine::HandleType waiting, WaitKind kind, std::function<bool()> condition);
    void BeginRoutineWait(Routine::HandleType waiting, std::weak_ptr<RoutineState> awaited);

    static RoutineScheduler& Of(Routine::HandleType waiting);

private:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    void Resume(Phase phase);
    bool IsReady(RoutineState& state, Phase phase);
    void Step(RoutineState& state);
    void Finish(RoutineState& state);
    void ResumeWaiters(RoutineState& state);
    void Report(const RoutineState& state, const std::exception_ptr& error) const;
    void Compact();

    Time& _time;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    int _resumeDepth = 0;
    bool _inEndOfFrame = false;
    bool _needsCompaction = false;
};

} // namespace engine
