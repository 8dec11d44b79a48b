/*
 * Finds the graphic under a touch and turns the touch's phases into press, drag and click calls.
 * SortedCanvases orders the canvas units back to front, the raycasts walk them from the end, and
 * Process looks upwards from the hit for objects with the wanted handlers. What the start of a
 * touch found is kept per finger in _pointers until the touch ends or is canceled, so later phases
 * go to the elements chosen then and not to whatever lies under the finger by now.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The nearest object from `start` upwards with a component of interface I.
template <class I> std::pair<GameObject*, I*> FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // Handler interfaces are inherited beside Component, hence the dynamic_cast. An
            // inactive or disabled component is passed over, so a handler further up can take the
            // call instead.
            if (auto* handler = dynamic_cast<I*>(c.get()); handler && c->IsActiveAndEnabled()) {
                return {o, handler};
            }
        }
    }
    return {nullptr, nullptr};
}

// Visits a canvas unit's elements front to back; the visitor returns true to stop.
template <class F> bool VisitFrontToBack(GameObject& object, const Canvas& unit, Vector2 screen, F&& visit) {
    if (!object.ActiveInHierarchy()) {
        return false;
    }
    // The unit itself is exempt, or its own walk would end at once. A disabled nested canvas is
    // walked as a plain object, since SortedCanvases leaves it out.
    if (const Canvas* c = object.GetComponent<Canvas>();
        c && c != &unit && c->Enabled() && c->IsSortingUnit()) {
        return false; // drawn, and hit, as a unit of its own
    }
    for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (g->Enabled() && !g->BlocksRaycasts()) {
            return false;
        }
    }
    if (const RectMask2D* mask = object.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        if (!mask->ScreenClip().Contains(screen)) {
            return false;
        }
    }
    // Later siblings lie over earlier ones and children over their parent, so the last child is
    // asked first and the object's own graphics come after all children.
    const auto& children = object.GetTransform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (VisitFrontToBack((*it)->GetGameObject(), unit, screen, visit)) {
            return true;
        }
    }
    const auto graphics = object.GetComponents<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        if (visit(**it)) {
            return true;
        }
    }
    return false;
}

bool Hits(const Graphic& g, Vector2 screen) {
    if (!g.RaycastTarget || !g.Enabled()) {
        return false;
    }
    if (g.ClipRect()) {
        const Canvas* canvas = g.GetRectTransform().GetCanvas();
        if (canvas) {
            // The clip rectangle is in the root canvas's local space, so two opposite corners are
            // taken to the screen. Min and max are needed because the transforms may swap which
            // corner is lower.
            const Rect r = *g.ClipRect();
            const Transform& root = const_cast<Canvas*>(canvas)->RootCanvas().GetTransform();
            const Vector3 a = root.TransformPoint({r.xMin(), r.yMin(), 0});
            const Vector3 b = root.TransformPoint({r.xMax(), r.yMax(), 0});
            const Vector2 sa = canvas->WorldToScreen(a), sb = canvas->WorldToScreen(b);
            if (!Rect::MinMax(std::min(sa.x, sb.x), std::min(sa.y, sb.y), std::max(sa.x, sb.x),
                              std::max(sa.y, sb.y))
                     .Contains(screen)) {
                return false;
            }
        }
    }
    return g.GetRectTransform().ContainsScreenPoint(screen);
}

} // namespace

std::vector<Canvas*> EventSystem::SortedCanvases() const {
    // Each unit's place is looked up once, not at every comparison.
    struct Unit {
        bool screenSpace;
        int layer;
        int order;
        Canvas* canvas;
    };
    // Which canvases are enabled, on active objects and roots changes only with the tree or its activation.
    const std::array<std::uint64_t, 2> at{_runtime.HierarchyVersion(), _runtime.ActivationVersion()};
    if (at != _candidatesAt) {
        _candidatesAt = at;
        _candidates.clear();
        _runtime.ForEachObjectOfType<Canvas>([this](Canvas& c) {
            if (c.Enabled()) {
                _candidates.push_back({&c, c.IsRootCanvas()});
            }
        });
    }
    std::vector<Unit> found;
    for (const Candidate& candidate : _candidates) {
        Canvas& c = *candidate.canvas;
        // The override is read on each call, unlike the root flag, so switching it takes effect
        // without a change in the tree.
        if (candidate.root || c.OverrideSorting()) {
            found.push_back(
                {c.IsScreenSpace(), SortingLayers::IndexOf(c.SortingLayerName()), c.SortingOrder(), &c});
        }
    }
    // Sorts back to front. A world canvas with order 100 still comes before a screen-space one
    // with order 0, and the stable sort keeps full ties in candidate order.
    std::stable_sort(found.begin(), found.end(), [](const Unit& a, const Unit& b) {
        if (a.screenSpace != b.screenSpace) {
            return !a.screenSpace; // the world first, the screen over it
        }
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.order < b.order;
    });
    std::vector<Canvas*> units;
    units.reserve(found.size());
    for (const Unit& u : found) {
        units.push_back(u.canvas);
    }
    return units;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Graphic*> hits;
    const std::vector<Canvas*> units = SortedCanvases();
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        VisitFrontToBack((*it)->GetGameObject(), **it, screen, [&](Graphic& g) {
            if (Hits(g, screen)) {
                hits.push_back(&g);
            }
            return false;
        });
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vector2 screen) const {
    const std::vector<Canvas*> units = SortedCanvases();
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        Graphic* hit = nullptr;
        VisitFrontToBack((*it)->GetGameObject(), **it, screen, [&](Graphic& g) {
            if (Hits(g, screen)) {
                hit = &g;
                // Ends the recursion at the frontmost hit; the check of hit below then skips the
                // units behind.
                return true;
            }
            return false;
        });
        if (hit) {
            return hit;
        }
    }
    return nullptr;
}

void EventSystem::Process(const Input& input) {
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        PointerEventData data;
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        data.delta = touch.deltaPosition;

        if (touch.phase == TouchPhase::Began) {
            Pointer p;
            p.pressPosition = p.lastPosition = touch.position;
            Graphic* hit = Raycast(touch.position);
            GameObject* target = hit ? &hit->GetGameObject() : nullptr;
            data.pressPosition = touch.position;
            // Press, click and drag targets are looked up separately from the same hit, so a touch
            // on a button inside a draggable list can press the button while the list is the drag
            // target.
            auto [downObject, down] = FindHandler<IPointerDownHandler>(target);
            auto [clickObject, click] = FindHandler<IPointerClickHandler>(target);
            p.pressed = downObject ? downObject : clickObject;
            p.clickTarget = clickObject;
            p.eligibleForClick = clickObject != nullptr;
            p.dragTarget = FindHandler<IDragHandler>(target).first;
            data.pressed = p.pressed.Get();
            // Stored before the handler runs; a leftover entry for a reused finger id is replaced
            // whole.
            _pointers[touch.fingerId] = p;
            if (down) {
                down->OnPointerDown(data);
            }
            continue;
        }

        auto found = _pointers.find(touch.fingerId);
        if (found == _pointers.end()) {
            continue;
        }
        Pointer& p = found->second;
        data.pressPosition = p.pressPosition;
        data.pressed = p.pressed.Get();
        data.dragging = p.dragging;

        // The end phases are included so that a fast swipe whose last report is the first beyond
        // the threshold still counts as a drag. It gets a begin and an end but no OnDrag.
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Ended ||
            touch.phase == TouchPhase::Canceled) {
            if (!p.dragging && p.dragTarget &&
                (touch.position - p.pressPosition).Magnitude() >= DragThreshold) {
                p.dragging = true;
                data.dragging = true;
                // When one object takes both press and drag, the press stays alive and the touch
                // may still click.
                if (p.pressed.Get() != p.dragTarget.Get()) {
                    // The drag belongs to another element: the press ends without a click.
                    if (auto [o, up] = FindHandler<IPointerUpHandler>(p.pressed.Get()); up) {
                        up->OnPointerUp(data);
                    }
                    p.pressed.Reset();
                    p.eligibleForClick = false;
                    data.pressed = nullptr;
                }
                if (auto [o, begin] = FindHandler<IBeginDragHandler>(p.dragTarget.Get()); begin) {
                    begin->OnBeginDrag(data);
                }
            }
            if (p.dragging && p.dragTarget && touch.phase == TouchPhase::Moved) {
                if (auto [o, drag] = FindHandler<IDragHandler>(p.dragTarget.Get()); drag) {
                    drag->OnDrag(data);
                }
            }
        }

        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            // Empty after a drag took the press away, which keeps the release from being sent
            // twice.
            if (p.pressed) {
                if (auto [o, up] = FindHandler<IPointerUpHandler>(p.pressed.Get()); up) {
                    up->OnPointerUp(data);
                }
            }
            // The aim is checked again on release, as the finger may have moved off. Handler
            // objects are compared, not graphics, so pressing a button's label and releasing on
            // its background still clicks. A canceled touch does not click.
            if (touch.phase == TouchPhase::Ended && p.eligibleForClick && p.clickTarget) {
                Graphic* hit = Raycast(touch.position);
                auto [clickObject, click] =
                    FindHandler<IPointerClickHandler>(hit ? &hit->GetGameObject() : nullptr);
                if (click && clickObject == p.clickTarget.Get()) {
                    click->OnPointerClick(data);
                }
            }
            if (p.dragging && p.dragTarget) {
                if (auto [o, end] = FindHandler<IEndDragHandler>(p.dragTarget.Get()); end) {
                    end->OnEndDrag(data);
                }
            }
            // Handlers have by now seen release, click and end of drag, in that order. After the
            // erase p refers to a removed entry, so the loop must move on before the write to
            // lastPosition below.
            _pointers.erase(found);
            continue;
        }
        p.lastPosition = touch.position;
    }
}

} // namespace engine
