/*
 * Stamps out object trees by running a stored builder on a new root, in the parent's runtime or,
 * without a parent, the current one.
 */
#include "engine/Template.h"

#include "engine/Console.h"
#include "engine/Runtime.h"

#include <stdexcept>

namespace engine {

Template::Template(std::string name, Builder builder)
    : _name(std::move(name)),
      _builder(builder ? std::make_shared<const Builder>(std::move(builder)) : nullptr) {}

GameObject& Template::Instantiate(GameObject* parent) const {
    if (!_builder) {
        throw std::logic_error("instantiating an empty template");
    }
    Runtime& runtime = parent != nullptr ? parent->GetRuntime() : Runtime::Current();
    Runtime::DeferredAwakeScope scope(runtime);
    GameObject& root = runtime.CreateObject(_name, parent);
    // A std::exception from the builder is logged and the root is still returned, holding whatever
    // was built before the throw; other exception types pass through.
    try {
        (*_builder)(root);
    } catch (const std::exception& e) {
        Console::LogException(e, "building template " + _name);
    }
    return root;
}

GameObject& Template::Instantiate(Vector3 position, Quaternion rotation, GameObject* parent) const {
    if (!_builder) {
        throw std::logic_error("instantiating an empty template");
    }
    Runtime& runtime = parent != nullptr ? parent->GetRuntime() : Runtime::Current();
    // Opened before the inner call opens its own, so this scope is still alive while the pose is
    // set.
    Runtime::DeferredAwakeScope scope(runtime);
    GameObject& root = Instantiate(parent);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    return root;
}

} // namespace engine
