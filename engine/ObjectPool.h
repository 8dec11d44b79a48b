#pragma once

#include "engine/Handle.h"
#include "engine/Quaternion.h"
#include "engine/Template.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <vector>

namespace engine {

class GameObject;

// Recycles copies of a template. Spawn hands out a parked copy or builds a new one when none is
// left (the pool grows on demand); Despawn stops the copy's routines and tweens, deactivates it and
// parks it under the container. Copies destroyed by others simply drop out of the pool.
class ObjectPool {
public:
    ObjectPool() = default;
    // `container` holds the parked copies (none: they stay where they are, inactive).
    explicit ObjectPool(Template objectTemplate, GameObject* container = nullptr);

    // An active copy under `parent`, at its local origin with its local rotation reset.
    GameObject& Spawn(GameObject* parent = nullptr);
    // An active copy under `parent` at a world position and rotation.
    GameObject& Spawn(Vector3 position, Quaternion rotation, GameObject* parent = nullptr);
    template <class T> T* SpawnAs(Vector3 position, Quaternion rotation, GameObject* parent = nullptr) {
        return Spawn(position, rotation, parent).template GetComponent<T>();
    }

    // Returns a copy to the pool; objects that are not out of this pool are left alone.
    void Despawn(GameObject& object);
    // Returns every copy that is out.
    void DespawnAll();
    // Builds parked copies until `count` are waiting.
    void Prewarm(std::size_t count);

    bool IsSpawned(const GameObject& object) const;
    std::size_t SpawnedCount() const;
    std::size_t ParkedCount() const;
    const Template& GetTemplate() const { return _template; }

private:
    GameObject* TakeParked(GameObject* parent);
    void Prune();

    Template _template;
    Handle<GameObject> _container;
    bool _hasContainer = false;
    std::vector<Handle<GameObject>> _parked;
    std::vector<Handle<GameObject>> _spawned;
};

} // namespace engine
