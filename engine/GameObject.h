#pragma once

#include "engine/Component.h"
#include "engine/ComponentClass.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Runtime;

// An object in a scene: a name, an active flag, a layer, a transform and its components. The
// runtime owns every object; make one with GameObject::Create (or Runtime::CreateObject) and end it
// with engine::Destroy, which takes effect at the end of the frame. Keep a Handle<GameObject> to
// anything that may be destroyed.
class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Makes an object in the current runtime: under `parent` when given, else at the top level of
    // the scene being built or of the active scene.
    static GameObject& Create(std::string name = "GameObject", GameObject* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const;

    Scene GetScene() const;
    Runtime& GetRuntime() const { return *_runtime; }
    std::uint64_t InstanceId() const { return _instanceId; }
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Expires when this object is destroyed.
    std::weak_ptr<const void> LifeToken() const { return _token; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors; inactive objects only when asked.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // One of its components as a T, or null: what the searches above ask of each component, for a walk
    // that looks for several types in one pass over the components.
    template <class T> static T* As(const std::unique_ptr<Component>& component) {
        return component->_class->template Cast<T>(component.get());
    }

private:
    friend class Component;
    friend class Runtime;
    friend class SceneManager;
    friend class Transform;

    GameObject(Runtime& runtime, std::string name, std::uint64_t instanceId, int sceneHandle);

    static GameObject*& ConstructingOwner();
    void AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged();
    void OnSiblingOrderChanged();
    void SetSceneRecursive(int sceneHandle);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Runtime* _runtime;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<const int> _token;
    std::uint64_t _instanceId;
    std::size_t _runtimeIndex = 0;
    int _sceneHandle;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _tornDown = false;
};

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    GameObject*& slot = ConstructingOwner();
    GameObject* const previous = slot;
    slot = this;
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        slot = previous;
        throw;
    }
    slot = previous;
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* typed = component->_class->template Cast<T>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& component : _components) {
        if (auto* typed = component->_class->template Cast<T>(component.get())) {
            out.push_back(typed);
        }
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    for (const auto& component : _components) {
        if (auto* typed = component->_class->template Cast<T>(component.get())) {
            out.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const Transform* child : _transform.Children()) {
        child->GetGameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (!includeInactive && !object._activeInHierarchy) {
            continue;
        }
        if (T* found = object.GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T> std::vector<T*> Component::GetComponents() const {
    return _gameObject->GetComponents<T>();
}

template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

// Ends an object (with its children) or a component at the end of the current frame.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Keeps the object's whole tree alive across scene loads.
void DontDestroyOnLoad(GameObject& object);

} // namespace engine
