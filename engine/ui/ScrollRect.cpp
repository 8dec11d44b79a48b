/*
 * Moves a content rectangle inside a viewport, driven by finger drags, leftover velocity, a spring
 * at the edges or a normalised position set by code. Bounds are measured in the viewport's local
 * space, Offset turns them into the correction that brings the content back, and MoveContentBy
 * applies moves to the anchored position. While the finger is down OnDrag places the content and
 * LateUpdate samples its speed; after the drag ends, LateUpdate carries on with that velocity and
 * compares positions between frames to report movement.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = viewport;
}

RectTransform* ScrollRect::Viewport() const {
    return _viewport ? _viewport.Get() : GetComponent<RectTransform>();
}

// World length of one viewport unit, measured along the width: 200 world units across a local
// width of 100 give 2. A missing or zero-width viewport gives 1, which leaves OnDrag's pointer
// distance unscaled.
float ScrollRect::Scale() const {
    const RectTransform* view = Viewport();
    if (!view) {
        return 1.0f;
    }
    const auto c = view->GetWorldCorners();
    const float local = view->Size().x;
    return local > 0.0f ? (Vector2(c[3].x, c[3].y) - Vector2(c[0].x, c[0].y)).Magnitude() / local : 1.0f;
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    return view ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* content = _content.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) {
        return {};
    }
    const auto corners = content->GetWorldCorners();
    // The first corner replaces these huge starting values; folding in the rest gives an
    // axis-aligned box even for rotated content.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& w : corners) {
        const Vector3 p = view->GetTransform().InverseTransformPoint(w);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// Tests the bounds as they would be after moving by delta. With a view of 0..100 and content at
// -50..250, a delta of 80 puts the content at 30..330, so the result is -30.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    const Rect view = ViewBounds();
    Rect content = ContentBounds();
    content.x += delta.x;
    content.y += delta.y;
    Vector2 offset;
    auto axis = [](float cMin, float cMax, float vMin, float vMax) {
        // Content smaller than the view stays in place at its top / left; otherwise it covers the view.
        if (cMax - cMin < vMax - vMin) {
            return 0.0f;
        }
        if (cMin > vMin) {
            return vMin - cMin;
        }
        if (cMax < vMax) {
            return vMax - cMax;
        }
        return 0.0f;
    };
    if (Horizontal) {
        offset.x = axis(content.xMin(), content.xMax(), view.xMin(), view.xMax());
    }
    if (Vertical) {
        offset.y = axis(content.yMin(), content.yMax(), view.yMin(), view.yMax());
    }
    return offset;
}

void ScrollRect::MoveContentBy(Vector2 delta) {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    if (!Horizontal) {
        delta.x = 0;
    }
    if (!Vertical) {
        delta.y = 0;
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Rect view = ViewBounds(), content = ContentBounds();
    auto axis = [](float cMin, float cSize, float vMin, float vSize) {
        // Content that fits has no scroll range to divide by, so it reports just 0 or 1. Otherwise
        // a view of 0..100 over content at -50..250 gives 50 / 200 = 0.25.
        if (cSize <= vSize) {
            return vMin > cMin ? 1.0f : 0.0f;
        }
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(content.xMin(), content.width, view.xMin(), view.width),
            axis(content.yMin(), content.height, view.yMin(), view.height)};
}

// Inverse of NormalizedPosition for axes where the content is larger than the view; other axes
// stay put. The value is not clamped, so 1.2 moves the content past its edge.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    const Rect view = ViewBounds(), content = ContentBounds();
    Vector2 delta;
    if (content.width > view.width) {
        delta.x = (view.xMin() - p.x * (content.width - view.width)) - content.xMin();
    }
    if (content.height > view.height) {
        delta.y = (view.yMin() - p.y * (content.height - view.height)) - content.yMin();
    }
    if (delta.x != 0.0f || delta.y != 0.0f) {
        MoveContentBy(delta);
        OnValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!_content) {
        return;
    }
    _dragging = true;
    _velocity = {};
    _pointerStart = data.pressPosition; // the content follows the finger from where it went down
    _contentStart = _content->AnchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || !_content) {
        return;
    }
    const float scale = Scale();
    // Measured from the start of the drag, not from the last event, so the resistance applied
    // below does not build up from one event to the next.
    const Vector2 wanted = _contentStart + (data.position - _pointerStart) / scale;
    Vector2 delta = wanted - _content->AnchoredPosition();
    if (!Horizontal) {
        delta.x = 0;
    }
    if (!Vertical) {
        delta.y = 0;
    }
    const Vector2 offset = Offset(delta);
    if (Movement == MovementType::Clamped) {
        delta += offset;
    } else if (Movement == MovementType::Elastic) {
        // Dragged past the edge, the content follows with growing resistance.
        const Rect view = ViewBounds();
        // Maps the real overshoot to the shown one, which approaches but never reaches the view's
        // size. An overshoot of 50 in a view of 100 shows as about 21.6.
        auto rubber = [](float over, float size) {
            return size > 0.0f ? (1.0f - 1.0f / (std::abs(over) * 0.55f / size + 1.0f)) * size *
                                     (over < 0 ? -1.0f : 1.0f)
                               : 0.0f;
        };
        if (offset.x != 0.0f) {
            delta.x = delta.x + offset.x - rubber(offset.x, view.width);
        }
        if (offset.y != 0.0f) {
            delta.y = delta.y + offset.y - rubber(offset.y, view.height);
        }
    }
    MoveContentBy(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) {
        return;
    }
    const float dt = GetTime().UnscaledDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const Vector2 offset = Offset({});
    // Skipped during a drag, where the spring would pull against the finger.
    if (!_dragging && (offset.x != 0.0f || offset.y != 0.0f || _velocity.x != 0.0f || _velocity.y != 0.0f)) {
        Vector2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            float& p = axis == 0 ? position.x : position.y;
            const float off = axis == 0 ? offset.x : offset.y;
            if (Movement == MovementType::Elastic && off != 0.0f) {
                // Springs back inside, most of the way within the elasticity time.
                const float moved = off * (1.0f - std::exp(-dt * 3.0f / std::max(Elasticity, 0.0001f)));
                // Snaps over the last half unit, since an exponential approach would never quite
                // arrive.
                p += std::abs(off - moved) < 0.5f ? off : moved;
                v = 0.0f;
            } else if (Inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: two
                // half-second frames slow the content as much as one full second.
                v *= std::pow(DecelerationRate, dt);
                if (std::abs(v) < 1.0f) {
                    v = 0.0f;
                }
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        const Vector2 delta = position - content->AnchoredPosition();
        MoveContentBy(delta);
        if (Movement == MovementType::Clamped) {
            // Measured again because the inertia step may have crossed an edge. Only the axis that
            // hit loses its velocity.
            const Vector2 back = Offset({});
            if (back.x != 0.0f || back.y != 0.0f) {
                MoveContentBy(back);
                if (back.x != 0.0f) {
                    _velocity.x = 0.0f;
                }
                if (back.y != 0.0f) {
                    _velocity.y = 0.0f;
                }
            }
        }
    }
    if (_dragging && Inertia) {
        const Vector2 now = content->AnchoredPosition();
        if (_hasPrevious) {
            const Vector2 v = (now - _previousContent) / dt;
            // Blends in a sixth of the new speed at 60 frames per second, which smooths uneven
            // input; a finger that rests before lifting lets the velocity fall towards zero.
            _velocity = Vector2::Lerp(_velocity, v, std::min(1.0f, dt * 10.0f));
        }
    }
    const Vector2 now = content->AnchoredPosition();
    if (_hasPrevious && !(now == _previousContent)) {
        OnValueChanged.Invoke(NormalizedPosition());
    }
    _previousContent = now;
    _hasPrevious = true;
}

} // namespace engine
