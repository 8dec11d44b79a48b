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
        MarkPaintChanged();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        MarkWorldStale();
        MarkPaintChanged();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        MarkWorldStale();
        MarkPaintChanged();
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

    // Tells the interface's drawing that what this object draws, or where, has changed: the next frame
    // draws it and everything below it afresh, and walks its ancestors again to reach it. Every value
    // the drawing reads calls it when set.
    void MarkPaintChanged() {
        if (_paint.changed != s_paintRound) {
            MarkPaintChangedUp();
        }
    }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Stage;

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
    void MarkPaintChangedUp();
    // What the stage's drawing keeps on each object. Marks are stamped with the round of frames being
    // drawn (it moves on after each frame is built), so they clear themselves.
    struct PaintRecord {
        std::uint64_t changed = 0; // the last round in which the object's own drawing changed
        std::uint64_t below = 0;   // the last round in which anything below it changed
        // Where its commands (its own and its subtree's) stood in the frame built in `round`, by which
        // stage, under which drawing unit, with what alpha from the groups above.
        std::uint64_t round = 0;
        const void* by = nullptr;
        const void* unit = nullptr;
        float alpha = 0.0f;
        std::uint32_t first = 0, end = 0;
    };
    PaintRecord _paint;
    static inline std::uint64_t s_paintRound = 1;
    std::uint64_t _movedRound = 0; // the runtime's layout round this transform was last noted moved in
};

} // namespace engine
