#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation and scale of an object relative to its parent, and its place in the tree.
// World values combine the parents' (scale is taken per axis, without shear). They are computed on
// first use and kept until this transform or one above it moves or changes parent.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_gameObject; }

    Transform* Parent() const { return _parent; }
    // Moves this object under `parent` (none: to the top level). With `worldPositionStays` the
    // object keeps its world position, rotation and scale; otherwise it keeps its local values.
    // Parenting an object under itself or under one of its descendants is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    std::size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(std::size_t index) const { return *_children.at(index); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        MarkWorldStale();
        NoteMoved();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        MarkWorldStale();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        MarkWorldStale();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;

private:
    friend class GameObject;
    friend class Runtime;

    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    void DetachFromParent();
    // A stale transform has stale descendants, so marking stops at the first one already stale.
    void MarkWorldStale() {
        if (!_worldStale) {
            MarkTreeStale();
        }
    }
    void MarkTreeStale();
    void RefreshWorld() const;
    // Tells the runtime, once until the interface is laid out again, that the local position was set.
    void NoteMoved();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    mutable Vector3 _worldPosition;
    mutable Quaternion _worldRotation;
    mutable Vector3 _worldScale{1.0f, 1.0f, 1.0f};
    mutable bool _worldStale = true;
    std::uint64_t _movedRound = 0; // the runtime's layout round this transform was last noted moved in
};

} // namespace engine
