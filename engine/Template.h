#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A function that builds an object tree: what a scene uses to make many copies of one thing
// (views, blocks, particles). Instantiate makes the root, lets the builder add components and
// children, and awakens the components once the whole tree is built. Copies share the builder.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template() = default;
    Template(std::string name, Builder builder);

    bool IsValid() const { return static_cast<bool>(_builder); }
    const std::string& Name() const { return _name; }

    // Builds a copy under `parent` (none: at the top level of the active scene), at the parent's origin.
    GameObject& Instantiate(GameObject* parent = nullptr) const;
    // Builds a copy at a world position and rotation.
    GameObject& Instantiate(Vector3 position, Quaternion rotation, GameObject* parent = nullptr) const;

    // Builds a copy and returns its root's component of type T (none when it has none).
    template <class T> T* InstantiateAs(GameObject* parent = nullptr) const;

private:
    std::string _name;
    std::shared_ptr<const Builder> _builder;
};

} // namespace engine

#include "engine/GameObject.h"

namespace engine {

template <class T> T* Template::InstantiateAs(GameObject* parent) const {
    return Instantiate(parent).GetComponent<T>();
}

} // namespace engine
