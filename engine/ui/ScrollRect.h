#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/Vector2.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

// A viewport over a larger content rectangle that the finger drags; it keeps moving with inertia after
// the finger lifts and springs (or is held) back inside its bounds. The normalised position is 0 at the
// content's left / bottom edge and 1 at its right / top edge.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool Horizontal = true;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;
    bool Inertia = true;
    float DecelerationRate = 0.135f; // share of the velocity left after one second

    Event<Vector2> OnValueChanged;

    void SetContent(RectTransform* content);
    RectTransform* Content() const { return _content.Get(); }
    // The visible area; the scroll view's own rectangle when unset.
    void SetViewport(RectTransform* viewport);
    RectTransform* Viewport() const;

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    // Content and view bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    // How far the content must move to be back inside its bounds.
    Vector2 Offset(Vector2 delta) const;
    void MoveContentBy(Vector2 delta);
    float Scale() const;

    Handle<RectTransform> _content;
    Handle<RectTransform> _viewport;
    Vector2 _velocity;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _lastPosition;
    Vector2 _previousContent;
    bool _dragging = false;
    bool _hasPrevious = false;
};

} // namespace engine
