#pragma once

#include "engine/Routine.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentClass;
class GameObject;
class Runtime;
class Time;
class Transform;
struct RoutineState;

// Behaviour attached to a GameObject. Made with GameObject::AddComponent<T>(args...); the object
// owns it. During construction GetGameObject() already answers.
//
// Life cycle, driven by the runtime:
//   Awake      once, when the object is first active in the hierarchy (for objects built by a scene
//              or template: after the whole tree is built)
//   OnEnable   each time the component becomes active and enabled
//   Start      once, before its first Update (or FixedUpdate)
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, at the end of the frame in which it or its object was destroyed
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    Time& GetTime() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledCalled; }
    // True from the destroy call (of the component or its object) until it is gone.
    bool IsDestroyRequested() const;

    // Expires when this component is destroyed.
    std::weak_ptr<const void> LifeToken() const { return _token; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Starts a routine owned by this component; its first step runs before this returns. It ends
    // when it returns, when stopped, when the object is deactivated and when this component is
    // destroyed. On an inactive object nothing starts and an error is written to the console.
    RoutineHandle StartRoutine(Routine routine);
    // Stops the routine (when it still runs) and clears the handle.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions of the three frame steps do nothing and tell the runtime so: once one has run,
    // the runtime stops calling that step on this component. An override need not (and should not)
    // call them.
    virtual void FixedUpdate() { _idleSteps |= kIdleFixedUpdate; }
    virtual void Update() { _idleSteps |= kIdleUpdate; }
    virtual void LateUpdate() { _idleSteps |= kIdleLateUpdate; }
    // An Update with nothing to do for a while may rest (called from within Update): the runtime skips it
    // from then on, until WakeUpdate asks for it again. Woken while this frame's Update step has not
    // reached it yet, it runs in this frame's step.
    void RestUpdate() { _idleSteps |= kIdleUpdate; }
    void WakeUpdate();
    // Sets a value the interface's drawing reads; a change marks the object, so it is drawn afresh in
    // the next frame.
    template <class T, class V> void SetDrawn(T& field, const V& value) {
        if (!(field == value)) {
            field = value;
            MarkPaintChanged();
        }
    }
    void MarkPaintChanged() const;
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    GameObject* _gameObject;
    const ComponentClass* _class = nullptr; // set when attached
    std::shared_ptr<const int> _token;
    std::vector<RoutineState*> _routines;
    static constexpr unsigned char kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;

    std::size_t _runtimeIndex = 0;
    unsigned char _idleSteps = 0;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _awaitingBatch = false;
    bool _destroyRequested = false;
};

} // namespace engine

#include "engine/GameObject.h"
