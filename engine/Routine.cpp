/*
 * Links the awaitables to the scheduler. A wait finds the scheduler through the waiting
 * coroutine's promise and records there what it waits for; the coroutine then stays suspended
 * until the scheduler steps it. Nested routines need no such record: control passes straight from
 * parent to child and back.
 */
#include "engine/Routine.h"

#include "engine/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(HandleType self) noexcept {
    // Only a nested routine has a parent to go on with; for a root the no-op handle returns
    // control to whoever resumed it.
    if (auto parent = self.promise().parent) {
        return parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(HandleType parent) noexcept {
    auto& promise = child._handle.promise();
    promise.parent = parent;
    // The child joins its parent's state, and current has to name the innermost frame because that
    // is the one Step resumes.
    promise.state = parent.promise().state;
    promise.state->current = child._handle;
    return child._handle;
}

void Routine::NestedAwaiter::await_resume() {
    if (child._handle && child._handle.promise().error) {
        std::rethrow_exception(child._handle.promise().error);
    }
}

bool RoutineHandle::IsRunning() const {
    const auto state = _state.lock();
    return state && !state->finished && !state->stopRequested;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    const auto s = state.lock();
    // A state that has already been freed counts as ended.
    return !s || s->finished || s->stopRequested;
}

void RoutineHandle::Awaiter::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginRoutineWait(waiting, state);
}

void NextFrame::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginWait(waiting, WaitKind::NextFrame);
}

void WaitForSeconds::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginWait(waiting, WaitKind::ScaledSeconds, seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginWait(waiting, WaitKind::RealSeconds, seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginWait(waiting, WaitKind::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::HandleType waiting) const {
    RoutineScheduler::Of(waiting).BeginWait(waiting, WaitKind::FixedUpdate);
}

void WaitUntil::await_suspend(Routine::HandleType waiting) {
    // The condition moves into the routine's state, where Step clears it before resuming.
    RoutineScheduler::Of(waiting).BeginConditionWait(waiting, WaitKind::Until, std::move(condition));
}

void WaitWhile::await_suspend(Routine::HandleType waiting) {
    RoutineScheduler::Of(waiting).BeginConditionWait(waiting, WaitKind::While, std::move(condition));
}

} // namespace engine
