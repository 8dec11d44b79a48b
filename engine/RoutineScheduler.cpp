/*
 * Carries started routines from one suspension to the next. Start takes over the coroutine and
 * runs its first step; each wait is written into the RoutineState, and the three resume passes
 * step those routines whose wait is over in that part of the frame. Finish destroys the coroutine
 * frames but leaves the record in the list, and Compact drops it once no pass is walking there.
 * Stopping a routine that is executing only sets a flag, which Step acts on when control comes
 * back.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Time.h"
#include "engine/TypeName.h"

#include <stdexcept>

namespace engine {

RoutineScheduler::RoutineScheduler(Time& time) : _time(time) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineScheduler& RoutineScheduler::Of(Routine::HandleType waiting) {
    RoutineState* state = waiting.promise().state;
    // The state is set by Start or by an awaiting parent. Without one there is nowhere to record
    // the wait, so the exception surfaces at the co_await.
    if (state == nullptr || state->scheduler == nullptr) {
        throw std::logic_error("a routine can only wait while a component runs it");
    }
    return *state->scheduler;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.IsValid()) {
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->current = state->root;
    state->owner = &owner;
    // Linked to its owner and the list before the first step, so code inside that step can already
    // stop it.
    owner._routines.push_back(state.get());
    _routines.push_back(state);
    RoutineHandle handle{state};
    // The first step runs now, inside the starting call.
    Step(*state);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    const auto state = handle._state.lock();
    if (!state || state->finished) {
        return;
    }
    // A coroutine that is executing must not have its frame destroyed; Step finishes it at its
    // next suspension.
    if (state->running) {
        state->stopRequested = true;
    } else {
        Finish(*state);
    }
}

void RoutineScheduler::StopAllOf(Component& owner) {
    auto& list = owner._routines;
    // Walks backwards because Finish fills the freed place with the last entry, which has been
    // visited by then. Running routines stay in the list with only their flag set.
    for (std::size_t i = list.size(); i-- > 0;) {
        // Destructors run by Finish may end further routines of this owner and shorten the list by
        // more than one.
        if (i >= list.size()) {
            continue;
        }
        RoutineState* state = list[i];
        if (state->running) {
            state->stopRequested = true;
        } else {
            Finish(*state);
        }
    }
}

void RoutineScheduler::StopAll() {
    // The size is read again on each turn, so routines started by destructors during the walk are
    // reached as well.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineState* state = _routines[i].get();
        if (!state->finished) {
            if (state->running) {
                state->stopRequested = true;
            } else {
                Finish(*state);
            }
        }
    }
    Compact();
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t count = 0;
    for (const auto& state : _routines) {
        count += (!state->finished && !state->stopRequested) ? 1 : 0;
    }
    return count;
}

void RoutineScheduler::BeginWait(Routine::HandleType waiting, WaitKind kind, double seconds) {
    RoutineState& state = *waiting.promise().state;
    // The waiting coroutine may be a nested one or a parent whose child has just ended, so current
    // is set anew at each wait.
    state.current = waiting;
    state.wait = kind;
    switch (kind) {
    case WaitKind::ScaledSeconds:
        // A wait of 1.5 seconds begun at 10.0 is over at 11.5. The stamp also holds it back until
        // a later frame, even for 0 seconds.
        state.until = _time.TimeSinceStartup() + seconds;
        state.stamp = _time.FrameCount();
        break;
    case WaitKind::RealSeconds:
        state.until = _time.RealtimeSinceStartup() + seconds;
        state.stamp = _time.FrameCount();
        break;
    case WaitKind::EndOfFrame:
        // Asked for during the end of a frame, it means the end of the next one.
        state.stamp = _time.FrameCount() + (_inEndOfFrame ? 1 : 0);
        break;
    case WaitKind::FixedUpdate:
        state.stamp = _time.FixedStepCount();
        break;
    default:
        state.stamp = _time.FrameCount();
        break;
    }
}

void RoutineScheduler::BeginConditionWait(Routine::HandleType waiting, WaitKind kind,
                                          std::function<bool()> condition) {
    BeginWait(waiting, kind);
    waiting.promise().state->condition = std::move(condition);
}

void RoutineScheduler::BeginRoutineWait(Routine::HandleType waiting, std::weak_ptr<RoutineState> awaited) {
    BeginWait(waiting, WaitKind::Routine);
    RoutineState& state = *waiting.promise().state;
    // Both sides hold weak references, so neither keeps the other's record alive. If the target is
    // already gone, IsReady lets the waiter go in the next frame pass.
    if (const auto target = awaited.lock()) {
        target->waiters.push_back(state.weak_from_this());
    }
    state.awaited = std::move(awaited);
}

void RoutineScheduler::ResumeAfterFixedStep() {
    Resume(Phase::FixedStep);
}
void RoutineScheduler::ResumeAfterUpdate() {
    Resume(Phase::Frame);
}

void RoutineScheduler::ResumeAtEndOfFrame() {
    // Without this mark, a routine that ResumeWaiters steps ahead of its turn could wait for the
    // end of frame 7 during that very pass and be resumed twice in it. With it the stamp is 8.
    _inEndOfFrame = true;
    Resume(Phase::EndOfFrame);
    _inEndOfFrame = false;
}

void RoutineScheduler::Resume(Phase phase) {
    ++_resumeDepth;
    // Routines started during the pass have had their first step in Start, so they lie past count
    // and wait for a later pass. The raised depth keeps Compact from shifting entries under the
    // index.
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState* state = _routines[i].get();
        if (!state->finished && !state->running && IsReady(*state, phase)) {
            Step(*state);
        }
    }
    --_resumeDepth;
    Compact();
}

bool RoutineScheduler::IsReady(RoutineState& state, Phase phase) {
    // True only after the frame in which the wait began.
    const bool laterFrame = _time.FrameCount() > state.stamp;
    switch (state.wait) {
    case WaitKind::None:
        return false;
    case WaitKind::NextFrame:
        return phase == Phase::Frame && laterFrame;
    case WaitKind::ScaledSeconds:
        // The epsilon ends a wait whose time falls short by no more than a rounding error, instead
        // of a frame late.
        return phase == Phase::Frame && laterFrame &&
               _time.TimeSinceStartup() + Time::kEpsilon >= state.until;
    case WaitKind::RealSeconds:
        return phase == Phase::Frame && laterFrame &&
               _time.RealtimeSinceStartup() + Time::kEpsilon >= state.until;
    case WaitKind::EndOfFrame:
        return phase == Phase::EndOfFrame && _time.FrameCount() >= state.stamp;
    case WaitKind::FixedUpdate:
        return phase == Phase::FixedStep && _time.FixedStepCount() > state.stamp;
    case WaitKind::Routine: {
        if (phase != Phase::Frame) {
            return false;
        }
        // A routine that returns steps its waiters itself through ResumeWaiters. This test catches
        // the rest: the awaited one was stopped, or its record is gone.
        const auto awaited = state.awaited.lock();
        return !awaited || awaited->finished || awaited->stopRequested;
    }
    case WaitKind::Until:
    case WaitKind::While: {
        if (phase != Phase::Frame || !laterFrame) {
            return false;
        }
        bool holds = false;
        try {
            // An empty condition counts as false: Until then goes on waiting, While resumes.
            holds = state.condition && state.condition();
        } catch (...) {
            Report(state, std::current_exception());
            Finish(state);
            return false;
        }
        return state.wait == WaitKind::Until ? holds : !holds;
    }
    }
    return false;
}

void RoutineScheduler::Step(RoutineState& state) {
    // While this is set, stop requests leave the frame alone and passes skip the routine, even if
    // its own code causes another pass.
    state.running = true;
    // The old wait is cleared before resuming, since the coroutine may record its next one before
    // resume() returns.
    state.wait = WaitKind::None;
    state.condition = nullptr;
    state.awaited.reset();
    state.current.resume();
    state.running = false;
    if (state.root.done()) {
        // Copied out first, because Finish destroys the promise that holds it.
        const std::exception_ptr error = state.root.promise().error;
        Finish(state);
        if (error) {
            Report(state, error);
        }
        ResumeWaiters(state);
    } else if (state.stopRequested) {
        Finish(state);
    }
}

void RoutineScheduler::ResumeWaiters(RoutineState& state) {
    auto waiters = std::move(state.waiters);
    state.waiters.clear();
    for (const auto& weak : waiters) {
        const auto waiter = weak.lock();
        // An entry can be out of date: the waiter may have ended or gone on to another wait. It is
        // stepped only if it still waits for exactly this routine.
        if (waiter && !waiter->finished && !waiter->running && waiter->wait == WaitKind::Routine &&
            waiter->awaited.lock().get() == &state) {
            Step(*waiter);
        }
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) {
        return;
    }
    // Set before anything is torn down, so that a nested call from a destructor returns at once.
    state.finished = true;
    state.wait = WaitKind::None;
    if (Component* owner = state.owner) {
        auto& list = owner->_routines;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i] == &state) {
                // Order in the owner's list does not matter, so the last entry fills the gap.
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
    }
    // Destroying the frames runs the routine's destructors, which may start or stop other routines.
    auto root = std::exchange(state.root, {});
    state.current = {};
    state.condition = nullptr;
    if (root) {
        // Each parent's frame owns its child through the NestedAwaiter, so destroying the root
        // frees the whole chain.
        root.destroy();
    }
    _needsCompaction = true;
}

void RoutineScheduler::Report(const RoutineState& state, const std::exception_ptr& error) const {
    std::string where = "routine";
    if (state.owner != nullptr) {
        where += " of " + ShortTypeName(typeid(*state.owner)) + " on \"" +
                 state.owner->GetGameObject().Name() + "\"";
    }
    Console::LogException(error, where);
}

void RoutineScheduler::Compact() {
    // Removal waits for the outermost pass to end, because Resume holds indices and raw state
    // pointers until then.
    if (_resumeDepth > 0 || !_needsCompaction) {
        return;
    }
    _needsCompaction = false;
    std::erase_if(_routines, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

} // namespace engine
