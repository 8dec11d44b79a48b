/*
 * Owns the game objects and runs them and their components through creation, frames and teardown.
 * Tick fixes the order of a frame, from the pending scene load through updates, routines and hooks
 * to destruction. _components and _steps are parallel arrays reached through each component's
 * _runtimeIndex; a destroyed component leaves a null gap until CompactStorage closes it, which
 * lets loops that run callbacks walk by index. Destroy only queues, and ProcessDestroys does the
 * work near the end of the frame. What a component callback throws is logged by Call, so the
 * others still get their turn.
 */
#include "engine/Runtime.h"

#include "engine/Console.h"
#include "engine/TypeName.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// The runtime constructed last; its destructor puts back the one before it.
Runtime* g_current = nullptr;

// Reads eight step bytes as one word; the caller guarantees that eight are there. The mask holds
// the same bit in each byte, so byte order makes no difference.
bool NoneOfEight(const unsigned char* steps, std::uint64_t bits) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, steps, sizeof eight);
    return (eight & bits) == 0;
}
// Incremented before use, so the first runtime gets serial 1 and none gets 0.
std::atomic<std::uint64_t> g_lastSerial{0};

} // namespace

Runtime::Runtime(std::shared_ptr<TimeSource> timeSource)
    : _time(std::move(timeSource)), _routines(_time), _scenes(*this), _serial(++g_lastSerial) {
    _sceneForNewObjects = _scenes.GetActiveScene().handle;
    OnPhase(FramePhase::Input).Add([this] { _tweens.BeginFrame(); });
    OnPhase(FramePhase::Tweens).Add([this] { _tweens.Update(_time._deltaTime, _time._unscaledDeltaTime); });
    // Both destruction and ReleaseToPool raise this event, so tweens linked to an object end in
    // either case.
    _objectReleased.Add([this](GameObject& object) { _tweens.KillAllLinkedTo(object.LifeToken()); });
    _previous = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    // From here on ActivateComponent enables nothing more, though Awake can still run on
    // components made during the teardown.
    _shuttingDown = true;
    _routines.StopAll();
    // Objects made while others are torn down are torn down too, within reason.
    for (int pass = 0; pass < 8 && !_objects.empty(); ++pass) {
        // Collected as handles, since callbacks while one root is destroyed may take another one
        // with it.
        std::vector<Handle<GameObject>> roots;
        for (const auto& object : _objects) {
            if (object && object->Parent() == nullptr) {
                roots.emplace_back(object.get());
            }
        }
        for (auto& root : roots) {
            if (GameObject* object = root.Get()) {
                DestroyObjectNow(*object);
            }
        }
        CompactStorage();
    }
    // Ends routines that teardown callbacks started.
    _routines.StopAll();
    _objects.clear();
    if (g_current == this) {
        g_current = _previous;
    }
}

Runtime& Runtime::Current() {
    if (g_current == nullptr) {
        throw std::logic_error("no engine runtime exists");
    }
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() {
    return g_current;
}

// An exception ends only the callback that threw it. The log entry names the component's type, the
// callback and the object.
template <class F> void Runtime::Call(Component& component, F&& step, const char* what) {
    try {
        step();
    } catch (...) {
        Console::LogException(std::current_exception(), ShortTypeName(typeid(component)) + "." + what +
                                                            " on \"" + component.GetGameObject().Name() +
                                                            "\"");
    }
}

GameObject& Runtime::CreateObject(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(
        new GameObject(*this, std::move(name), _nextInstanceId++,
                       parent != nullptr ? parent->_sceneHandle : _sceneForNewObjects));
    GameObject& created = *object;
    // The index is the place the object is about to take at the end of _objects.
    created._runtimeIndex = _objects.size();
    _objects.push_back(std::move(object));
    if (parent != nullptr) {
        created._transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&created._transform);
        // Under an inactive parent the object starts inactive, so AttachComponent leaves its
        // components without Awake until it is activated.
        created._activeInHierarchy = parent->_activeInHierarchy;
    }
    return created;
}

// Turns the component's idle marks into the steps it takes part in: with only kIdleUpdate set, the
// fixed and late update bits remain. Before Start, or while disabled, the result is 0 and RunStep
// passes the component over.
unsigned char Runtime::StepsOf(const Component& component) {
    constexpr unsigned char kAll =
        Component::kIdleFixedUpdate | Component::kIdleUpdate | Component::kIdleLateUpdate;
    return component._started && component._enabledCalled
               ? static_cast<unsigned char>(~component._idleSteps & kAll)
               : 0;
}

// Has to follow a change of _started or _enabledCalled, because RunStep looks only at the byte.
// The comparison skips a component whose slot has been cleared.
void Runtime::NoteSteps(const Component& component) {
    const std::size_t at = component._runtimeIndex;
    if (at < _components.size() && _components[at] == &component) {
        _steps[at] = StepsOf(component);
    }
}

// The multiplication copies the step bit into each of eight bytes: a step of 2 becomes
// 0x0202020202020202, ready for NoneOfEight.
template <class F> void Runtime::RunStep(unsigned char step, F&& run, const char* what) {
    // Most components rest: eight bytes are looked at together, and eight that all rest are passed over.
    const std::uint64_t inAny = step * std::uint64_t{0x0101010101010101};
    // n is taken once, so components attached during the pass lie beyond it and wait for a later
    // one.
    for (std::size_t i = 0, n = _components.size(); i < n; ++i) {
        // Whole groups are tested only at multiples of eight. With 20 components, 0 to 7 and 8 to
        // 15 can be skipped as groups, while 16 to 19 are looked at one by one.
        if (i % 8 == 0) {
            while (i + 8 <= n && NoneOfEight(_steps.data() + i, inAny)) {
                i += 8;
            }
            // With 16 resting components the skip ends at 16, and reading _steps there would run
            // past the end.
            if (i == n) {
                break;
            }
        }
        if ((_steps[i] & step) == 0) {
            continue;
        }
        Component* c = _components[i];
        Call(
            *c, [&] { run(*c); }, what);
        if (_components[i] == c) {   // a component destroyed meanwhile is a gap already
            _steps[i] = StepsOf(*c); // a step left as it is goes idle
        }
    }
}

void Runtime::AttachComponent(GameObject& object, Component& component) {
    component._runtimeIndex = _components.size();
    _components.push_back(&component);
    _steps.push_back(0);
    ++_hierarchyVersion;
    IndexAttached(component);
    // Inside a DeferredAwakeScope the component only joins the batch, so objects built together
    // are complete before the first Awake among them.
    if (_batchDepth > 0) {
        component._awaitingBatch = true;
        _awakeBatch.push_back(&component);
        return;
    }
    // On an inactive object nothing happens yet; RefreshActiveInHierarchy activates the component
    // later.
    if (object._activeInHierarchy) {
        ActivateComponent(component);
    }
}

void Runtime::ActivateComponent(Component& component) {
    GameObject& object = component.GetGameObject();
    if (!component._awoken) {
        // Set before the call, so an Awake that leads back here does not run twice. Awake needs no
        // enabled component; OnEnable below does.
        component._awoken = true;
        Call(
            component, [&] { component.Awake(); }, "Awake");
    }
    // Tested after Awake, which may have disabled the component or deactivated its object.
    if (component._enabled && !component._enabledCalled && object._activeInHierarchy && !_shuttingDown) {
        // Set before OnEnable, so if that callback disables the component again,
        // DeactivateComponent still answers with OnDisable.
        component._enabledCalled = true;
        NoteSteps(component);
        Call(
            component, [&] { component.OnEnable(); }, "OnEnable");
        // Start comes once in a component's life, and the queue mark keeps quick toggling from
        // entering it twice.
        if (!component._started && !component._startQueued) {
            component._startQueued = true;
            _startQueue.push_back(&component);
        }
    }
}

void Runtime::DeactivateComponent(Component& component, bool stopRoutines) {
    // Routines survive when only the component is disabled; they end when its object goes inactive
    // or is destroyed.
    if (stopRoutines) {
        _routines.StopAllOf(component);
    }
    // OnDisable runs only to match an earlier OnEnable.
    if (component._enabledCalled) {
        component._enabledCalled = false;
        NoteSteps(component);
        Call(
            component, [&] { component.OnDisable(); }, "OnDisable");
    }
}

void Runtime::SetComponentEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) {
        return;
    }
    component._enabled = enabled;
    ++_activationVersion;
    // Here the flag alone is enough: FlushAwakeBatch or RefreshActiveInHierarchy reads it when the
    // component's turn comes.
    if (component._awaitingBatch || !component.GetGameObject()._activeInHierarchy) {
        return;
    }
    if (enabled) {
        ActivateComponent(component);
    } else {
        DeactivateComponent(component, false);
    }
}

void Runtime::RefreshActiveInHierarchy(GameObject& object) {
    const GameObject* parent = object.Parent();
    const bool active = object._activeSelf && (parent == nullptr || parent->_activeInHierarchy);
    // If this object keeps its state, so does everything below it, because children depend on it
    // only through this flag.
    if (active == object._activeInHierarchy) {
        return;
    }
    object._activeInHierarchy = active;
    ++_activationVersion;
    // Components and children may change while their callbacks run, so walk by index.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        // A callback may have switched the object back. The nested call has then dealt with the
        // components, so the rest of this walk leaves them alone.
        if (component._awaitingBatch || object._activeInHierarchy != active) {
            continue;
        }
        if (active) {
            ActivateComponent(component);
        } else {
            DeactivateComponent(component, true);
        }
    }
    const auto& children = object._transform._children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Each child compares itself with the parent's present flag, so this holds even after a
        // callback switched the parent.
        RefreshActiveInHierarchy(children[i]->GetGameObject());
    }
}

Runtime::DeferredAwakeScope::DeferredAwakeScope(Runtime& runtime) : _runtime(runtime) {
    ++_runtime._batchDepth;
}

Runtime::DeferredAwakeScope::~DeferredAwakeScope() {
    // Scopes nest, and only the outermost one flushes. The depth is 0 by then, so components
    // attached by an Awake in the batch are activated at once.
    if (--_runtime._batchDepth == 0) {
        _runtime.FlushAwakeBatch();
    }
}

void Runtime::FlushAwakeBatch() {
    // Handles replace the raw pointers because an Awake may lead to the destruction of components
    // later in the batch.
    std::vector<Handle<Component>> batch;
    batch.reserve(_awakeBatch.size());
    for (Component* component : _awakeBatch) {
        // Cleared for the whole batch before the first callback, so one component can enable or
        // disable another and take effect directly.
        component->_awaitingBatch = false;
        batch.emplace_back(component);
    }
    _awakeBatch.clear();
    for (auto& handle : batch) {
        Component* component = handle.Get();
        if (component != nullptr && component->GetGameObject()._activeInHierarchy) {
            ActivateComponent(*component);
        }
    }
}

void Runtime::RunStarts() {
    if (_startQueue.empty()) {
        return;
    }
    _startScratch.clear();
    // Starting from a swapped list leaves _startQueue free to grow: components enabled by a Start
    // wait for the next RunStarts.
    _startScratch.swap(_startQueue);
    for (Component* component : _startScratch) {
        // Cleared even if Start is not run now. A component disabled since it was queued is
        // dropped here and queued again when next enabled.
        component->_startQueued = false;
        if (component->_enabledCalled && !component->_started) {
            component->_started = true;
            NoteSteps(*component);
            Call(
                *component, [&] { component->Start(); }, "Start");
        }
    }
    _startScratch.clear();
}

void Runtime::RaisePhase(FramePhase phase) {
    try {
        OnPhase(phase).Invoke();
    } catch (...) {
        // A failing hook is logged here, so the rest of the frame still runs.
        Console::LogException(std::current_exception(), "frame hook");
    }
}

void Runtime::Tick(double unscaledDelta) {
    // Comes first because the waits and updates below depend on this frame's time and frame count.
    _time.BeginFrame(unscaledDelta);
    try {
        _scenes.ProcessPendingLoad();
    } catch (...) {
        Console::LogException(std::current_exception(), "scene load");
    }
    RaisePhase(FramePhase::Input);
    // Lets new components start before the fixed steps, so they take part in them in this same
    // frame.
    RunStarts();

    // A frame can hold no fixed step or several. Routines resume inside the step, before
    // EndFixedStep closes it.
    while (_time.BeginFixedStep()) {
        RunStep(
            Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
        _routines.ResumeAfterFixedStep();
        _time.EndFixedStep();
    }

    // Starts what was enabled during the fixed steps, so Start still comes ahead of the first
    // Update.
    RunStarts();
    RunStep(
        Component::kIdleUpdate, [](Component& c) { c.Update(); }, "Update");
    _routines.ResumeAfterUpdate();
    RaisePhase(FramePhase::Tweens);
    RunStep(
        Component::kIdleLateUpdate, [](Component& c) { c.LateUpdate(); }, "LateUpdate");
    RaisePhase(FramePhase::Render);
    _routines.ResumeAtEndOfFrame();
    // Comes after the end-of-frame routines, which can therefore still use objects queued for
    // destruction in this frame.
    ProcessDestroys();
    RaisePhase(FramePhase::EndOfFrame);
}

void Runtime::NoteMoved(Transform& transform) {
    constexpr std::size_t kMostMoved = 4096;
    // The round number marks a transform as noted, so it enters the list at most once per round
    // however often it moves.
    if (transform._movedRound != _movedRound) {
        transform._movedRound = _movedRound;
        if (_moved.size() < kMostMoved) {
            _moved.push_back(&transform);
        } else {
            // Past 4096 entries the list stops growing; the next transform only sets this flag,
            // which stands for more moves than are listed.
            _allMoved = true;
        }
    }
}

void Runtime::ForgetMoved() {
    _moved.clear();
    _allMoved = false;
    // A new round outdates the marks on the transforms at once, without visiting them.
    ++_movedRound;
}

void Runtime::Destroy(GameObject& object) {
    if (object._destroyRequested) {
        return;
    }
    // Keeps a second request from queueing the object again; the object stays usable until
    // ProcessDestroys.
    object._destroyRequested = true;
    _objectDestroyQueue.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (component._destroyRequested) {
        return;
    }
    component._destroyRequested = true;
    _componentDestroyQueue.emplace_back(&component);
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even if a child was passed in, because DestroyScene picks roots by
    // scene and takes their children along.
    GameObject& root = object.GetTransform().Root().GetGameObject();
    root.SetSceneRecursive(SceneManager::kDontDestroyOnLoadHandle);
}

void Runtime::ProcessDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!_objectDestroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out so that callbacks can queue more during the walk; the outer loop picks those
        // up.
        components.swap(_componentDestroyQueue);
        for (auto& handle : components) {
            // The handle comes back empty if an earlier callback or teardown already took the
            // component.
            if (Component* component = handle.Get()) {
                DestroyComponentNow(*component);
            }
        }
        std::vector<Handle<GameObject>> objects;
        objects.swap(_objectDestroyQueue);
        for (auto& handle : objects) {
            if (GameObject* object = handle.Get()) {
                DestroyObjectNow(*object);
            }
        }
    }
    CompactStorage();
}

// Lists a parent before its children, which is also the order in which the teardown callbacks
// reach them.
void Runtime::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root._transform._children) {
        CollectTree(child->GetGameObject(), out);
    }
}

void Runtime::DestroyObjectNow(GameObject& root) {
    // Disable and destroy callbacks may add children to the tree or move members out of it, so the
    // tree is walked again until every member has had its callbacks.
    std::vector<GameObject*> all;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> fresh;
    for (int pass = 0; pass < 8; ++pass) {
        tree.clear();
        CollectTree(root, tree);
        fresh.clear();
        for (GameObject* object : tree) {
            // Skips members handled in an earlier pass or by an enclosing call, so each object is
            // torn down once.
            if (!object->_tornDown) {
                object->_tornDown = true;
                object->_destroyRequested = true;
                fresh.push_back(object);
                all.push_back(object);
            }
        }
        if (fresh.empty()) {
            break;
        }
        const std::vector<Handle<GameObject>> handles(fresh.begin(), fresh.end());
        for (const auto& handle : handles) {
            GameObject* object = handle.Get();
            for (std::size_t i = 0; object != nullptr && i < object->_components.size(); ++i) {
                Component& component = *object->_components[i];
                component._destroyRequested = true;
                // All components found in this pass are disabled before the first OnDestroy, so no
                // OnDestroy meets a component of the group that has yet to get its OnDisable.
                DeactivateComponent(component, true);
            }
        }
        for (const auto& handle : handles) {
            GameObject* object = handle.Get();
            for (std::size_t i = 0; object != nullptr && i < object->_components.size(); ++i) {
                Component& component = *object->_components[i];
                // Stops routines that the disable callbacks may have started.
                _routines.StopAllOf(component);
                // A component that never had Awake gets no OnDestroy either.
                if (component._awoken) {
                    Call(
                        component, [&] { component.OnDestroy(); }, "OnDestroy");
                }
            }
        }
        for (const auto& handle : handles) {
            if (GameObject* object = handle.Get()) {
                try {
                    _objectReleased.Invoke(*object);
                } catch (...) {
                    Console::LogException(std::current_exception(), "object released hook");
                }
            }
        }
    }

    // Members leave their parents; children that joined too late to be torn down become top-level
    // objects rather than point at a freed parent.
    for (GameObject* object : all) {
        Transform& transform = object->_transform;
        // Only a parent that lives on has to drop the child from its list; the lists of parents
        // torn down here are cleared below.
        if (transform._parent != nullptr && !transform._parent->_gameObject->_tornDown) {
            transform.DetachFromParent();
        }
        transform._parent = nullptr;
        transform.MarkTreeStale();
    }
    for (GameObject* object : all) {
        for (Transform* child : object->_transform._children) {
            if (!child->_gameObject->_tornDown) {
                child->_parent = nullptr;
                ++_hierarchyVersion;
                child->MarkTreeStale();
                // Without a parent, the child's active state now rests on its own _activeSelf
                // alone, so it may wake up here.
                RefreshActiveInHierarchy(*child->_gameObject);
            }
        }
        object->_transform._children.clear();
    }
    std::vector<Component*> gone;
    for (GameObject* object : all) {
        object->_token.reset();
        for (auto& component : object->_components) {
            // Stops once more for routines started by OnDestroy or the release hooks, as their
            // owner is about to be freed.
            _routines.StopAllOf(*component);
            component->_token.reset();
            // The slot is emptied and not erased, so the indices of other components stay valid
            // for a loop that may be running.
            _components[component->_runtimeIndex] = nullptr;
            _steps[component->_runtimeIndex] = 0;
            gone.push_back(component.get());
            if (component->_startQueued) {
                // The queue holds raw pointers, so the entry has to go before the component is
                // freed.
                std::erase(_startQueue, component.get());
            }
            if (component->_awaitingBatch) {
                std::erase(_awakeBatch, component.get());
            }
        }
    }
    // UnindexDestroyed searches this list by halves and needs it in pointer order.
    std::sort(gone.begin(), gone.end());
    // Must come before the objects are released, since it still calls matches on each component.
    UnindexDestroyed(gone);
    ++_hierarchyVersion; // the objects left their parents' lists of children
    for (GameObject* object : all) {
        _objects[object->_runtimeIndex].reset();
    }
    _storageDirty = true;
}

// Takes a single component through the same steps as DestroyObjectNow, while its object and the
// other components remain.
void Runtime::DestroyComponentNow(Component& component) {
    GameObject& object = component.GetGameObject();
    DeactivateComponent(component, true);
    if (component._awoken) {
        Call(
            component, [&] { component.OnDestroy(); }, "OnDestroy");
    }
    _routines.StopAllOf(component);
    component._token.reset();
    _components[component._runtimeIndex] = nullptr;
    _steps[component._runtimeIndex] = 0;
    ++_hierarchyVersion;
    UnindexDestroyed({&component});
    if (component._startQueued) {
        std::erase(_startQueue, &component);
    }
    if (component._awaitingBatch) {
        std::erase(_awakeBatch, &component);
    }
    auto& list = object._components;
    // The object gives up the component here, so the index, queues and routines have to be done
    // with it before this point.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
               list.end());
    _storageDirty = true;
}

void Runtime::DestroyScene(int sceneHandle) {
    // Callbacks may create new objects in the scene, so roots are collected again until none is
    // found, for at most eight rounds.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Handle<GameObject>> roots;
        for (const auto& object : _objects) {
            // Children need no test of their own, as they go with their root.
            if (object && object->_sceneHandle == sceneHandle && object->Parent() == nullptr) {
                roots.emplace_back(object.get());
            }
        }
        if (roots.empty()) {
            break;
        }
        for (auto& root : roots) {
            if (GameObject* object = root.Get()) {
                DestroyObjectNow(*object);
            }
        }
    }
    CompactStorage();
}

Runtime::TypeIndex& Runtime::MakeIndex(std::size_t slot, bool (*matches)(Component&)) const {
    if (slot >= _typeIndexes.size()) {
        // Growing to reach a slot can leave empty entries before it, which is why other walks over
        // _typeIndexes test each pointer.
        _typeIndexes.resize(slot + 1);
    }
    auto index = std::make_unique<TypeIndex>();
    index->matches = matches;
    // Fills the new index from the components present now, in storage order; IndexAttached then
    // appends later ones.
    for (Component* component : _components) {
        if (component != nullptr && matches(*component)) {
            index->members.push_back(component);
        }
    }
    _typeIndexes[slot] = std::move(index);
    return *_typeIndexes[slot];
}

void Runtime::IndexAttached(Component& component) {
    for (const auto& index : _typeIndexes) {
        if (index && index->matches(component)) {
            index->members.push_back(&component);
        }
    }
}

// Expects gone to be sorted and its components still alive. An index that matches none of them is
// left without a scan of its members.
void Runtime::UnindexDestroyed(const std::vector<Component*>& gone) {
    if (gone.empty()) {
        return;
    }
    for (const auto& index : _typeIndexes) {
        if (index &&
            std::any_of(gone.begin(), gone.end(), [&](Component* c) { return index->matches(*c); })) {
            std::erase_if(index->members,
                          [&](Component* c) { return std::binary_search(gone.begin(), gone.end(), c); });
        }
    }
}

void Runtime::CompactStorage() {
    if (!_storageDirty) {
        return;
    }
    _storageDirty = false;
    // Keeps the remaining objects in order, so their stored indices only need renumbering.
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        _objects[i]->_runtimeIndex = i;
    }
    // Slides survivors down over the gaps and their step bytes with them: A, null, B becomes A at
    // 0 and B at 1, with kept at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (Component* c = _components[i]) {
            c->_runtimeIndex = kept;
            _components[kept] = c;
            _steps[kept] = _steps[i];
            ++kept;
        }
    }
    _components.resize(kept);
    _steps.resize(kept);
}

void Runtime::ReleaseToPool(GameObject& object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* member : tree) {
        for (auto& component : member->_components) {
            // Done for each member directly, because deactivation passes over members that are
            // already inactive and would leave their routines running.
            _routines.StopAllOf(*component);
        }
    }
    std::vector<Handle<GameObject>> handles(tree.begin(), tree.end());
    for (auto& handle : handles) {
        if (GameObject* member = handle.Get()) {
            try {
                // The hooks run while the members still have their active state; the tree is
                // switched off only afterwards.
                _objectReleased.Invoke(*member);
            } catch (...) {
                Console::LogException(std::current_exception(), "object released hook");
            }
        }
    }
    object.SetActive(false);
}

void Runtime::SetApplicationPaused(bool paused) {
    if (_paused == paused) {
        return;
    }
    // Stored before the callbacks, so one that reports the same state again returns at once.
    _paused = paused;
    // The size is read on each turn, so components added by a callback are reached too if they are
    // enabled by then.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c != nullptr && c->_enabledCalled) {
            Call(
                *c, [&] { c->OnApplicationPause(paused); }, "OnApplicationPause");
        }
    }
}

void Runtime::SetApplicationFocused(bool focused) {
    // As with pausing, only a real change is passed on, and only to enabled components.
    if (_focused == focused) {
        return;
    }
    _focused = focused;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c != nullptr && c->_enabledCalled) {
            Call(
                *c, [&] { c->OnApplicationFocus(focused); }, "OnApplicationFocus");
        }
    }
}

void Runtime::Quit() {
    if (_quitRequested) {
        return;
    }
    // Set first, so a callback that calls Quit again does not start a second round. Nothing is
    // torn down here; that is left to the destructor.
    _quitRequested = true;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c != nullptr && c->_enabledCalled) {
            Call(
                *c, [&] { c->OnApplicationQuit(); }, "OnApplicationQuit");
        }
    }
    try {
        // The quit hooks run after the components have been told.
        _quitting.Invoke();
    } catch (...) {
        Console::LogException(std::current_exception(), "quit hook");
    }
}

} // namespace engine
