/*
 * Moves copies of a template between a spawned and a parked list instead of destroying them.
 * Spawning takes a parked copy first and instantiates the template when none is usable; despawning
 * has the runtime release the copy, then parks it. The lists hold handles that do not own the
 * copies, so entries whose copy has died are pruned or passed over.
 */
#include "engine/ObjectPool.h"

#include "engine/Runtime.h"

#include <algorithm>

namespace engine {

ObjectPool::ObjectPool(Template objectTemplate, GameObject* container)
    : _template(std::move(objectTemplate)), _container(container), _hasContainer(container != nullptr) {}

void ObjectPool::Prune() {
    std::erase_if(_parked, [](const Handle<GameObject>& h) { return !h.IsAlive(); });
    std::erase_if(_spawned, [](const Handle<GameObject>& h) { return !h.IsAlive(); });
}

GameObject* ObjectPool::TakeParked(GameObject* parent) {
    Prune();
    // Takes the most recently parked copy first. A handle still reaches its object until the end
    // of the frame in which destruction was requested, so that request is checked too; such a copy
    // is dropped from the pool.
    while (!_parked.empty()) {
        Handle<GameObject> handle = _parked.back();
        _parked.pop_back();
        if (GameObject* object = handle.Get(); object != nullptr && !object->IsDestroyRequested()) {
            object->GetTransform().SetParent(parent != nullptr ? &parent->GetTransform() : nullptr, false);
            _spawned.push_back(handle);
            return object;
        }
    }
    return nullptr;
}

GameObject& ObjectPool::Spawn(GameObject* parent) {
    if (GameObject* object = TakeParked(parent)) {
        object->GetTransform().SetLocalPosition(Vector3::Zero());
        object->GetTransform().SetLocalRotation(Quaternion::Identity());
        object->SetActive(true);
        return *object;
    }
    GameObject& created = _template.Instantiate(parent);
    _spawned.emplace_back(&created);
    return created;
}

GameObject& ObjectPool::Spawn(Vector3 position, Quaternion rotation, GameObject* parent) {
    if (GameObject* object = TakeParked(parent)) {
        // World placement comes after TakeParked has set the parent, since a later parent change
        // that keeps local values would move the copy. Activation is last, so the copy becomes
        // active already in place.
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetRotation(rotation);
        object->SetActive(true);
        return *object;
    }
    GameObject& created = _template.Instantiate(position, rotation, parent);
    _spawned.emplace_back(&created);
    return created;
}

void ObjectPool::Despawn(GameObject& object) {
    const auto it = std::find_if(_spawned.begin(), _spawned.end(),
                                 [&](const Handle<GameObject>& h) { return h.Get() == &object; });
    if (it == _spawned.end()) {
        return;
    }
    // Copied because the erase invalidates the iterator. The entry goes before the release, so a
    // nested Despawn of the same object finds nothing and returns.
    Handle<GameObject> handle = *it;
    _spawned.erase(it);
    object.GetRuntime().ReleaseToPool(object);
    if (!handle.IsAlive()) {
        return;
    }
    if (_hasContainer) {
        // When the container has been destroyed, the copy is still parked but keeps its current
        // parent.
        if (GameObject* container = _container.Get()) {
            object.GetTransform().SetParent(&container->GetTransform(), false);
        }
    }
    _parked.push_back(handle);
}

void ObjectPool::DespawnAll() {
    // Reads the back afresh on each pass because Despawn erases from this list. Dead handles are
    // popped here, as Despawn needs a live object to find its entry.
    while (!_spawned.empty()) {
        Handle<GameObject> handle = _spawned.back();
        if (GameObject* object = handle.Get()) {
            Despawn(*object);
        } else {
            _spawned.pop_back();
        }
    }
}

void ObjectPool::Prewarm(std::size_t count) {
    // Dead entries must go first, or they would count as waiting copies. The count is a total, not
    // an addition: with 3 parked, a count of 5 builds 2 and a count of 2 builds none.
    Prune();
    while (_parked.size() < count) {
        GameObject& created = _template.Instantiate(_hasContainer ? _container.Get() : nullptr);
        created.SetActive(false);
        _parked.emplace_back(&created);
    }
}

bool ObjectPool::IsSpawned(const GameObject& object) const {
    return std::any_of(_spawned.begin(), _spawned.end(),
                       [&](const Handle<GameObject>& h) { return h.Get() == &object; });
}

// Counts live handles rather than taking the list size, which may include dead ones until the next
// prune.
std::size_t ObjectPool::SpawnedCount() const {
    return static_cast<std::size_t>(std::count_if(_spawned.begin(), _spawned.end(),
                                                  [](const Handle<GameObject>& h) { return h.IsAlive(); }));
}

std::size_t ObjectPool::ParkedCount() const {
    return static_cast<std::size_t>(std::count_if(_parked.begin(), _parked.end(),
                                                  [](const Handle<GameObject>& h) { return h.IsAlive(); }));
}

} // namespace engine
