/*
 * Keeps a tree of transforms and works out world values only when they are asked for. Setters
 * store local values and mark the subtree stale; the world getters call RefreshWorld, which brings
 * the ancestors up to date first and then combines their values with the local ones. World
 * position and rotation setters convert into the parent's space and pass through the local
 * setters, so marking happens there.
 */
#include "engine/Transform.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <algorithm>

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
        Console::LogError("Cannot parent \"" + _gameObject->Name() +
                          "\" under itself or one of its children");
        return;
    }
    // Read before the link changes: afterwards these getters would compute from the new parent and
    // the old placement would be lost.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();

    DetachFromParent();
    _parent = parent;
    if (parent != nullptr) {
        parent->_children.push_back(this);
    }
    MarkTreeStale();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Undoes the new parent's scale per axis: world scale 2 under a parent of scale 4 gives
        // local 0.5, and a parent axis of zero gives 0.
        _localScale =
            parent != nullptr ? Vector3::InverseScale(worldScale, parent->LossyScale()) : worldScale;
    }
    _gameObject->OnParentChanged();
}

// Clears both sides of the link, keeping the order of the remaining siblings. It marks nothing
// stale; SetParent does that once the new parent is in place.
void Transform::DetachFromParent() {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent != nullptr) {
        t = t->_parent;
    }
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->_parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

int Transform::SiblingIndex() const {
    if (_parent == nullptr) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    const int size = static_cast<int>(siblings.size()) - 1; // the others
    // The index is a place among the other siblings. With four children, size is 3: an index of -1
    // or 9 becomes 3, the last place.
    const int at = (index < 0 || index > size) ? size : index;
    if (SiblingIndex() == at) {
        return;
    }
    // Removed before inserting, so that `at` counts only the others: moving A to 2 in A B C D
    // gives B C A D.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin() + at, this);
    _gameObject->OnSiblingOrderChanged(); // layout groups and drawing follow the sibling order
}

void Transform::NoteMoved() {
    _gameObject->_runtime->NoteMoved(*this);
}

void Transform::MarkPaintChangedUp() {
    _paint.changed = s_paintRound;
    // Stops at the first ancestor marked in this round: its own ancestors are marked already.
    for (Transform* t = _parent; t && t->_paint.below != s_paintRound; t = t->_parent) {
        t->_paint.below = s_paintRound;
    }
}

// Marks this transform unconditionally, while children go through MarkWorldStale and skip branches
// already stale.
void Transform::MarkTreeStale() {
    _worldStale = true;
    for (Transform* child : _children) {
        child->MarkWorldStale();
    }
}

void Transform::RefreshWorld() const {
    if (!_worldStale) {
        return;
    }
    if (_parent != nullptr) {
        // The parent goes first, so a fresh transform has only fresh ancestors. MarkWorldStale
        // relies on this when it stops at a stale one.
        _parent->RefreshWorld();
        // Scale, then rotate, then move: under an unrotated parent at x = 10 with scale 2, local x
        // = 3 lands at 16.
        _worldPosition = _parent->_worldPosition +
                         _parent->_worldRotation * Vector3::Scale(_parent->_worldScale, _localPosition);
        _worldRotation = _parent->_worldRotation * _localRotation;
        _worldScale = Vector3::Scale(_parent->_worldScale, _localScale);
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldStale = false;
}

Vector3 Transform::Position() const {
    RefreshWorld();
    return _worldPosition;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so the parent's inverse must be multiplied on the
    // left.
    SetLocalRotation(_parent != nullptr ? _parent->Rotation().Inverse() * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    RefreshWorld();
    return _worldScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    RefreshWorld();
    return _worldPosition + _worldRotation * Vector3::Scale(_worldScale, localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    RefreshWorld();
    // Undoes TransformPoint in reverse order: move, rotation, scale. An axis with zero world scale
    // comes back as 0, since its local value cannot be recovered.
    return Vector3::InverseScale(_worldRotation.Inverse() * (worldPoint - _worldPosition), _worldScale);
}

} // namespace engine
