/*
 * Carries out the parts of a scene object's life that involve its runtime. Activation, sibling and
 * parent changes update the object or a runtime version counter, and the first and last then have
 * the runtime refresh the active-in-hierarchy flags. The object stores only the number of its
 * scene, so the scene is looked up on each request. Destruction and keeping objects across loads
 * are passed straight on.
 */
#include "engine/GameObject.h"

#include "engine/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name, std::uint64_t instanceId, int sceneHandle)
    : _runtime(&runtime), _name(std::move(name)), _transform(*this), _token(std::make_shared<const int>(0)),
      _instanceId(instanceId), _sceneHandle(sceneHandle) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}

// AddComponent points this slot at the object while a component's constructor runs, then restores
// the previous value, so one constructor may add further components.
GameObject*& GameObject::ConstructingOwner() {
    static GameObject* owner = nullptr;
    return owner;
}

GameObject* GameObject::Parent() const {
    const Transform* parent = _transform.Parent();
    return parent != nullptr ? &parent->GetGameObject() : nullptr;
}

Scene GameObject::GetScene() const {
    return _runtime->Scenes().FindScene(_sceneHandle);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    ++_runtime->_activationVersion; // layout groups place the children active themselves
    _runtime->RefreshActiveInHierarchy(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& attached = *component;
    // Set before the component is listed, because the component searches dereference the class of
    // each listed entry.
    attached._class = &ComponentClass::Of(attached);
    _components.push_back(std::move(component));
    _runtime->AttachComponent(*this, attached);
}

void GameObject::OnSiblingOrderChanged() {
    ++_runtime->_hierarchyVersion;
}

void GameObject::OnParentChanged() {
    ++_runtime->_hierarchyVersion;
    // An object moved to the top level has no parent here and keeps its scene; otherwise its whole
    // subtree takes the parent's.
    if (const GameObject* parent = Parent()) {
        SetSceneRecursive(parent->_sceneHandle);
    }
    _runtime->RefreshActiveInHierarchy(*this);
}

void GameObject::SetSceneRecursive(int sceneHandle) {
    _sceneHandle = sceneHandle;
    for (Transform* child : _transform.Children()) {
        child->GetGameObject().SetSceneRecursive(sceneHandle);
    }
}

void Destroy(GameObject& object) {
    object.GetRuntime().Destroy(object);
}
void Destroy(Component& component) {
    component.GetRuntime().Destroy(component);
}
void DontDestroyOnLoad(GameObject& object) {
    object.GetRuntime().DontDestroyOnLoad(object);
}

} // namespace engine
