#pragma once

#include "engine/ApplicationSettings.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Random.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/tween/TweenManager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Points in the frame where systems that sit beside the components plug in.
enum class FramePhase {
    Input,      // first: the front end hands over this frame's touches and keys
    Tweens,     // after the routines, before the late updates
    Render,     // after the late updates: the frame is drawn
    EndOfFrame, // last, after destroyed objects are gone: stores commit their writes
};

// The scene and component runtime. One frame is one Tick(delta), in this order:
//   scene load (when one was asked for) -> Input hooks -> Start of new components
//   -> fixed steps (FixedUpdate, then routines waiting for the fixed update, per step)
//   -> Update -> routines (next frame, seconds, conditions, other routines)
//   -> Tweens hooks -> LateUpdate -> Render hooks
//   -> routines waiting for the end of frame -> deferred destroys -> EndOfFrame hooks
// An exception thrown by a component's step or a hook is written to the console and the frame goes
// on. The most recently made runtime is Current() until it is destroyed.
class Runtime {
public:
    explicit Runtime(std::shared_ptr<TimeSource> timeSource = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();
    // A number no other runtime of the process has had, so that what is kept for one run can tell a later
    // runtime from it (at the same address too).
    std::uint64_t Serial() const { return _serial; }

    // Runs one frame that lasted `unscaledDelta` seconds.
    void Tick(double unscaledDelta);

    Time& GetTime() { return _time; }
    SceneManager& Scenes() { return _scenes; }
    ApplicationSettings& Settings() { return _settings; }
    Random& GetRandom() { return _random; }
    RoutineScheduler& Routines() { return _routines; }
    // Ticked in the Tweens phase; tweens linked to an object die when it is released.
    TweenManager& Tweens() { return _tweens; }

    GameObject& CreateObject(std::string name = "GameObject", GameObject* parent = nullptr);
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Components of type T on objects of the loaded scenes (kept objects included); by default only
    // on objects active in the hierarchy.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Calls visit(T&) for each of them, in the same order, without collecting them; the visit must not
    // add or destroy components.
    template <class T, class F> void ForEachObjectOfType(F&& visit, bool includeInactive = false) const;

    std::size_t ObjectCount() const { return _objects.size(); }

    // Moves on whenever the tree's shape or an object's components change: an object re-parented, a
    // component attached, an object or a component destroyed. What follows only from these (an
    // element's parent rectangle and canvas) can be kept while it stays the same.
    std::uint64_t HierarchyVersion() const { return _hierarchyVersion; }
    // Moves on whenever an object becomes active or inactive in the hierarchy, or a component is
    // enabled or disabled.
    std::uint64_t ActivationVersion() const { return _activationVersion; }

    // The transforms whose local position was set since the last ForgetMoved, each once. They stay
    // valid only while HierarchyVersion() stands (a destroyed object moves it on). Beyond a few
    // thousand the list is not kept (a runtime that nobody asks, a world of moving objects):
    // AllMoved() then stands for every transform.
    const std::vector<Transform*>& MovedTransforms() const { return _moved; }
    bool AllMoved() const { return _allMoved; }
    void ForgetMoved();

    Event<>& OnPhase(FramePhase phase) { return _phaseEvents[static_cast<std::size_t>(phase)]; }
    // Raised for every object of a tree that leaves play: destroyed at the end of the frame, or
    // returned to a pool. Systems that animate objects (tweens) drop what they hold for it.
    Event<GameObject&>& OnObjectReleased() { return _objectReleased; }
    // Takes an object's tree out of play for a pool: its routines stop, OnObjectReleased is raised
    // for each object, and the tree is deactivated.
    void ReleaseToPool(GameObject& object);

    // Application notifications from the front end, passed to every active and enabled component.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocused(bool focused);
    bool IsApplicationPaused() const { return _paused; }
    bool IsApplicationFocused() const { return _focused; }
    // Raises the quit notification (components, then OnQuitting) and asks the front end to stop.
    void Quit();
    bool IsQuitRequested() const { return _quitRequested; }
    Event<>& OnQuitting() { return _quitting; }

    // While one of these lives, new components are awakened and enabled only when the outermost
    // scope ends, so a whole tree can be built and wired first (scenes and templates use it).
    class DeferredAwakeScope {
    public:
        explicit DeferredAwakeScope(Runtime& runtime);
        ~DeferredAwakeScope();
        DeferredAwakeScope(const DeferredAwakeScope&) = delete;
        DeferredAwakeScope& operator=(const DeferredAwakeScope&) = delete;

    private:
        Runtime& _runtime;
    };

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;

    void NoteMoved(Transform& transform);
    template <class F> void Call(Component& component, F&& step, const char* what);
    void AttachComponent(GameObject& object, Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component, bool stopRoutines);
    void RefreshActiveInHierarchy(GameObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    void FlushAwakeBatch();
    void RunStarts();
    void RaisePhase(FramePhase phase);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyScene(int sceneHandle);
    void CompactStorage();
    static void CollectTree(GameObject& root, std::vector<GameObject*>& out);

    // The components of one searched-for type, in the order they were attached (the order of
    // _components). Made on the first search for the type, then kept up to date as components are
    // attached and destroyed, so a search walks its matches only.
    struct TypeIndex {
        bool (*matches)(Component&);
        std::vector<Component*> members;
    };
    template <class T> const std::vector<Component*>& IndexOf() const;
    TypeIndex& MakeIndex(std::size_t slot, bool (*matches)(Component&)) const;
    void IndexAttached(Component& component);
    // `gone` is sorted.
    void UnindexDestroyed(const std::vector<Component*>& gone);

    Time _time;
    Random _random;
    ApplicationSettings _settings;
    RoutineScheduler _routines;
    SceneManager _scenes;
    TweenManager _tweens;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;
    // Beside each of _components, the steps it takes each frame (Component's idle bits for the steps it is
    // not idle in, once started and enabled; none for a gap): the frame's loops read a byte per component
    // and touch only the components that run.
    std::vector<unsigned char> _steps;
    static unsigned char StepsOf(const Component& component);
    void NoteSteps(const Component& component);
    template <class F> void RunStep(unsigned char step, F&& run, const char* what);
    mutable std::vector<std::unique_ptr<TypeIndex>> _typeIndexes; // by ComponentClass::Slot
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startScratch;
    std::vector<Component*> _awakeBatch;
    std::vector<Handle<GameObject>> _objectDestroyQueue;
    std::vector<Handle<Component>> _componentDestroyQueue;
    std::vector<Transform*> _moved;
    std::uint64_t _movedRound = 1;
    bool _allMoved = false;
    std::array<Event<>, 4> _phaseEvents;
    Event<GameObject&> _objectReleased;
    Event<> _quitting;
    Runtime* _previous = nullptr;
    std::uint64_t _serial = 0;
    std::uint64_t _nextInstanceId = 1;
    std::uint64_t _hierarchyVersion = 1;
    std::uint64_t _activationVersion = 1;
    int _batchDepth = 0;
    int _sceneForNewObjects = 0;
    bool _storageDirty = false;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
    bool _shuttingDown = false;
};

template <class T> const std::vector<Component*>& Runtime::IndexOf() const {
    const std::size_t slot = ComponentClass::Slot<T>();
    if (slot < _typeIndexes.size() && _typeIndexes[slot]) {
        return _typeIndexes[slot]->members;
    }
    return MakeIndex(slot, [](Component& c) { return c._class->template Cast<T>(&c) != nullptr; }).members;
}

template <class T> T* Runtime::FindObjectOfType(bool includeInactive) const {
    for (Component* component : IndexOf<T>()) {
        if (includeInactive || component->GetGameObject().ActiveInHierarchy()) {
            return component->_class->template Cast<T>(component);
        }
    }
    return nullptr;
}

template <class T, class F> void Runtime::ForEachObjectOfType(F&& visit, bool includeInactive) const {
    for (Component* component : IndexOf<T>()) {
        if (includeInactive || component->GetGameObject().ActiveInHierarchy()) {
            visit(*component->_class->template Cast<T>(component));
        }
    }
}

template <class T> std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObjectOfType<T>([&out](T& found) { out.push_back(&found); }, includeInactive);
    return out;
}

} // namespace engine
