/*
 * Works out the size and position of interface elements from their anchors, pivot, size delta and
 * parent, and keeps the results until an input moves on. Two counters decide whether a kept result
 * holds: the runtime's hierarchy version for the links up the tree, and g_sizeChanges, shared by
 * all elements, for sizes and placements. Setters refresh, change a field and refresh again, which
 * writes the new local position into the transform. Const queries update the kept fields too and
 * take no lock, so they must not run concurrently.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Moves on whenever an element's anchors, pivot or size delta change, or what the sizes start from (a
// screen, a canvas's scale): kept sizes and placements are good while it stands. It starts above 0, which
// marks a value never worked out.
std::uint64_t g_sizeChanges = 1;

// An equal value must not move the counter, since that would make the kept sizes of all elements
// stale; a layout pass that repeats its last values thus costs little.
void SetSizeInput(Vector2& field, Vector2 value) {
    if (!(field == value)) {
        field = value;
        ++g_sizeChanges;
    }
}
} // namespace

// Rebuilds the links only when the hierarchy version has moved on. It recurses into the nearest
// element above, which brings that element's links up to date as well.
const RectTransform::Links& RectTransform::CurrentLinks() const {
    const std::uint64_t version = GetGameObject().GetRuntime().HierarchyVersion();
    if (_linksVersion == version) {
        return _links;
    }
    const Transform* parent = GetTransform().Parent();
    Links links;
    links.own = GetComponent<Canvas>();
    links.parent = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // The canvases above, met one by one up to the nearest element, whose links hold the rest.
    for (const Transform* t = parent; t; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            const Links& up = rect->CurrentLinks();
            // A canvas already met on the way is nearer than any the element above knows of, so it
            // stays.
            if (!links.above) {
                links.above = up.own ? up.own : up.above;
            }
            // Here the farther one wins: what lies above that element replaces a canvas met on the
            // way.
            if (Canvas* outermost = up.topAbove ? up.topAbove : up.own) {
                links.topAbove = outermost;
            }
            break;
        }
        if (Canvas* canvas = object.GetComponent<Canvas>()) {
            if (!links.above) {
                links.above = canvas;
            }
            links.topAbove = canvas;
        }
    }
    // A canvas with none above it is its own base. Anything else takes its parent rectangle's
    // base, and gets none if the direct parent has no rectangle, even with a canvas higher up.
    links.sizeBase = links.own && !links.above ? links.own
                     : links.parent            ? links.parent->CurrentLinks().sizeBase
                                               : nullptr;
    _links = links;
    _linksVersion = version;
    return _links;
}

RectTransform* RectTransform::ParentRect() const {
    return CurrentLinks().parent;
}

Canvas* RectTransform::GetCanvas() const {
    const Links& links = CurrentLinks();
    return links.own ? links.own : links.above;
}

Vector2 RectTransform::ParentSize() const {
    const Links& links = CurrentLinks();
    if (links.own && !links.above) {
        return links.own->CanvasSize();
    }
    // Without a parent rectangle the parent size is zero, so the size delta alone makes the size.
    return links.parent ? links.parent->Size() : Vector2{};
}

void RectTransform::NoteSizeBaseChanged() {
    ++g_sizeChanges;
}

std::uint64_t RectTransform::SizeChanges() {
    return g_sizeChanges;
}

Vector2 RectTransform::Size() const {
    const Links& links = CurrentLinks();
    // CurrentLinks has just updated _linksVersion, so this comparison also covers changes of the
    // tree.
    if (_keptLinksVersion == _linksVersion && _keptSizeChanges == g_sizeChanges) {
        return _keptSize;
    }
    const Vector2 base = links.sizeBase ? links.sizeBase->CanvasSize() : Vector2{};
    const Vector2 parent = links.own && !links.above ? base : links.parent ? links.parent->Size() : Vector2{};
    // In a parent 800 wide, anchors 0 to 1 and a size delta of -20 give 780.
    const Vector2 size = Vector2::Scale(parent, _anchorMax - _anchorMin) + _sizeDelta;
    _keptSize = size;
    _keptLinksVersion = _linksVersion;
    _keptSizeChanges = g_sizeChanges;
    return size;
}

// A pivot of (0.5, 0) and a size of 100 by 40 give x from -50 to 50 and y from 0 to 40.
Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

// The point in the parent's local space that the anchored position is measured from.
Vector2 RectTransform::ReferencePoint() const {
    const Links& links = CurrentLinks();
    if (links.own && !links.above) {
        return {};
    }
    const RectTransform* parent = links.parent;
    if (!parent) {
        return {};
    }
    const Rect pr = parent->GetRect();
    // The element's own pivot picks the point within the anchors' span. With anchors 0 to 1, pivot
    // 0.25 and a centred parent 200 wide, x is -100 + 0.25 * 200 = -50.
    const Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return pr.min() + Vector2::Scale(pr.size(), anchor);
}

void RectTransform::Refresh() const {
    Transform& t = GetTransform();
    const Vector3 local = t.LocalPosition();
    // Asked for every element in every layout pass and for every ancestor of every element drawn: when
    // nothing it is worked out from has changed, the placement written last is still right.
    const std::uint64_t linksVersion = GetGameObject().GetRuntime().HierarchyVersion();
    const std::uint64_t sizeChanges = g_sizeChanges;
    if (_written && _placedLinksVersion == linksVersion && _placedSizeChanges == sizeChanges &&
        t.Parent() == _lastParent && Vector2(local.x, local.y) == _lastWritten) {
        return;
    }
    // On the first call nothing has been written yet, so the anchored position wins over whatever
    // the transform holds.
    if (_written && (t.Parent() != _lastParent || !(Vector2(local.x, local.y) == _lastWritten))) {
        // Someone moved or re-parented the transform: the anchored position follows it.
        _anchoredPosition = Vector2(local.x, local.y) - ReferencePoint();
    }
    const Vector2 p = ReferencePoint() + _anchoredPosition;
    if (!_written || !(p == Vector2(local.x, local.y))) {
        t.SetLocalPosition({p.x, p.y, local.z});
    }
    _lastWritten = p;
    _lastParent = t.Parent();
    _written = true;
    // Both counters were read before the work began, so a change made during it leaves this
    // placement stale and the next call redoes it.
    _placedLinksVersion = linksVersion;
    _placedSizeChanges = sizeChanges;
    const Vector2 size = Size();
    // The first size is only recorded, with no event. The event comes last, once all kept state is
    // stored, so a handler that asks this element again finds it settled.
    const bool changed = _sized && !(size == _lastSize);
    _lastSize = size;
    _sized = true;
    if (changed) {
        OnDimensionsChanged.Invoke();
    }
}

Vector2 RectTransform::AnchoredPosition() const {
    Refresh();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Takes in a pending outside move first; otherwise the second Refresh would find it and
    // overwrite v.
    Refresh();
    _anchoredPosition = v;
    // The anchored position does not move g_sizeChanges, so the kept mark is cleared by hand, or
    // Refresh would return early.
    _placedSizeChanges = 0; // placed anew
    Refresh();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // A pending outside move has to be converted against the old anchors, before the reference
    // point shifts.
    Refresh();
    SetSizeInput(_anchorMin, v);
    Refresh();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Refresh();
    SetSizeInput(_anchorMax, v);
    Refresh();
}

// Both anchors change between one pair of refreshes, so no size with only one of them set is
// reported.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Refresh();
    SetSizeInput(_anchorMin, min);
    SetSizeInput(_anchorMax, max);
    Refresh();
}

void RectTransform::SetPivot(Vector2 v) {
    Refresh();
    SetSizeInput(_pivot, v); // the children's reference points move with it
    Refresh();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Refresh();
    SetSizeInput(_sizeDelta, v);
    Refresh();
}

// Solves the size formula for the delta: parent 800, anchors 0.25 to 0.75 span 400, so a size of
// 300 needs a delta of -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parent = ParentSize();
    if (axis == Axis::Horizontal) {
        SetSizeDelta({size - parent.x * (_anchorMax.x - _anchorMin.x), _sizeDelta.y});
    } else {
        SetSizeDelta({_sizeDelta.x, size - parent.y * (_anchorMax.y - _anchorMin.y)});
    }
}

void RectTransform::Stretch() {
    Refresh();
    SetSizeInput(_anchorMin, {0, 0});
    SetSizeInput(_anchorMax, {1, 1});
    SetSizeInput(_sizeDelta, {});
    _anchoredPosition = {};
    _placedSizeChanges = 0; // placed anew
    Refresh();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // Parents first, so that every local position on the way up is current.
    for (const RectTransform* r = ParentRect(); r; r = r->ParentRect()) {
        // Climbing from the nearest parent outwards works because Refresh takes the parent's size
        // from its fields, not from the parent's transform.
        r->Refresh();
    }
    Refresh();
    const Rect r = GetRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// Rotation can make any corner the outermost, so all four are compared.
Rect RectTransform::WorldBounds() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    GetWorldCorners(); // brings the chain up to date
    Vector3 world{screen.x, screen.y, 0};
    // On a screen-space canvas, or with no canvas, the screen point serves directly as a world
    // point.
    if (const Canvas* canvas = GetCanvas(); canvas && !canvas->IsScreenSpace()) {
        if (!canvas->ScreenToCanvasWorld(screen, world)) {
            return false;
        }
    }
    const Vector3 p = GetTransform().InverseTransformPoint(world);
    local = {p.x, p.y};
    // By now local has been written even if the result is not finite, so callers must ignore it on
    // false.
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocal(screen, local)) {
        return false;
    }
    const Rect r = GetRect();
    // Edges count as inside, so a point on the shared edge of two touching rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace engine
