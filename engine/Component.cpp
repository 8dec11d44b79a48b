/*
 * Ties a component to its owning object and passes its requests on to the runtime, which does the
 * enabling, the scheduling of routines and the waking of updates.
 */
#include "engine/Component.h"

#include "engine/Console.h"
#include "engine/Runtime.h"

#include <stdexcept>

namespace engine {

Component::Component()
    : _gameObject(GameObject::ConstructingOwner()), _token(std::make_shared<const int>(0)) {
    if (_gameObject == nullptr) {
        throw std::logic_error("components are made with GameObject::AddComponent");
    }
}

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}
void Component::MarkPaintChanged() const {
    GetTransform().MarkPaintChanged();
}
Runtime& Component::GetRuntime() const {
    return _gameObject->GetRuntime();
}
Time& Component::GetTime() const {
    return GetRuntime().GetTime();
}

bool Component::IsDestroyRequested() const {
    return _destroyRequested || _gameObject->IsDestroyRequested();
}

void Component::WakeUpdate() {
    // Does nothing unless the update is resting, so repeated calls notify the runtime once.
    if (_idleSteps & kIdleUpdate) {
        _idleSteps &= static_cast<unsigned char>(~kIdleUpdate);
        GetRuntime().NoteSteps(*this);
    }
}

void Component::SetEnabled(bool enabled) {
    GetRuntime().SetComponentEnabled(*this, enabled);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts; a disabled component on an active object can still start
    // routines.
    if (!_gameObject->ActiveInHierarchy()) {
        Console::LogError("Routine couldn't be started because the object \"" + _gameObject->Name() +
                          "\" is inactive");
        return {};
    }
    return GetRuntime().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.IsSet()) {
        GetRuntime().Routines().Stop(handle);
        // Cleared so that a second stop through this handle does nothing.
        handle.Reset();
    }
}

void Component::StopAllRoutines() {
    GetRuntime().Routines().StopAllOf(*this);
}

} // namespace engine
