#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

class Canvas;

// The rectangle of an interface element, placed in its parent's rectangle by anchors (fractions of the
// parent's size), a pivot (a fraction of its own size) and an anchored position (the pivot's offset from
// the anchors' reference point). Its size is the anchors' span plus the size delta.
//
// The object's transform keeps the resulting local position, so rotation, scale and world conversions are
// the transform's; moving the transform directly (a tween, for instance) moves the anchored position too.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position, so the rectangle moves around the new pivot.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors 0 to 1, no size delta, no offset.
    void Stretch();

    // The rectangle in its own local space (the pivot at the origin).
    Rect GetRect() const;
    Vector2 Size() const;
    // The parent's rectangle size, or the canvas's size for a canvas root.
    Vector2 ParentSize() const;

    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest world-space rectangle (x, y) holding the corners.
    Rect WorldBounds() const;
    // A screen point in this rectangle's local space (pivot at the origin); false when the plane cannot be
    // reached (an edge-on canvas).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Raised when the rectangle's size has changed (by its own values or its parent's), at the latest in
    // the next layout pass.
    Event<> OnDimensionsChanged;

    RectTransform* ParentRect() const;
    Canvas* GetCanvas() const;
    // Writes the anchored position into the transform after the parent's size changed.
    void Refresh() const;

    // Anything outside the rectangles that their sizes start from changed (a screen, a canvas's scale
    // factor or render mode): every kept size and placement is worked out again.
    static void NoteSizeBaseChanged();
    // Moves on with every change of an element's anchors, pivot or size delta and of what the sizes
    // start from.
    static std::uint64_t SizeChanges();

private:
    friend class Canvas; // answers its root questions from the links below

    // What the element's place in the tree gives it. Kept until the runtime's hierarchy version moves
    // on, so the walks up the tree happen once per change of the tree rather than on every question.
    struct Links {
        RectTransform* parent = nullptr; // the parent object's rectangle
        Canvas* own = nullptr;           // this object's canvas
        Canvas* above = nullptr;         // the nearest canvas above this object
        Canvas* topAbove = nullptr;      // the outermost canvas above this object
        // The root canvas whose size the chain of parent sizes starts from; none when the chain ends at
        // an element without a parent rectangle.
        const Canvas* sizeBase = nullptr;
    };
    const Links& CurrentLinks() const;
    Vector2 ReferencePoint() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    mutable Vector2 _anchoredPosition;
    mutable Vector2 _lastWritten;
    mutable const Transform* _lastParent = nullptr;
    mutable bool _written = false;
    mutable Vector2 _lastSize;
    mutable bool _sized = false;
    mutable Links _links;
    mutable std::uint64_t _linksVersion = 0;
    // The size last worked out, good while the links, every element's anchors and size delta and what
    // the sizes start from are what they were then.
    mutable Vector2 _keptSize;
    mutable std::uint64_t _keptLinksVersion = 0;
    mutable std::uint64_t _keptSizeChanges = 0;
    // What the last placement was worked out from: good while the links, the transform's parent and
    // local position and every element's anchors, pivot and size delta are what they were then.
    mutable std::uint64_t _placedLinksVersion = 0;
    mutable std::uint64_t _placedSizeChanges = 0;
};

} // namespace engine
