#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Runtime;
class Input;

// One finger's view of the interface, handed to the pointer handlers.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;              // screen pixels
    Vector2 delta;                 // since the previous event
    Vector2 pressPosition;         // where the finger went down
    GameObject* pressed = nullptr; // the object that took the press, if any
    bool dragging = false;
};

// Interfaces a component implements to hear about touches on its object (or on an object below it that
// has no handler of its own: events rise to the nearest handler above the touched element).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Finds what a touch hits in the interface and sends the pointer events: down and up to the pressed
// element, a click when the finger lifts over the element it pressed, and drags once the finger has moved
// more than the drag threshold (a drag taken by another element, a scroll view for instance, cancels the
// press, so no click follows).
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime) : _runtime(runtime) {}

    float DragThreshold = 10.0f; // pixels

    // The topmost element under the screen point that takes touches: canvases front to back, elements in
    // reverse drawing order; an element hides behind a mask that clips the point away, and groups that
    // do not block touches let them through.
    Graphic* Raycast(Vector2 screen) const;
    std::vector<Graphic*> RaycastAll(Vector2 screen) const;
    bool IsPointerOverUi(Vector2 screen) const { return Raycast(screen) != nullptr; }

    // Sends this frame's pointer events; the stage calls it in the input phase.
    void Process(const Input& input);

    // Canvases that draw as units, in drawing order (back to front): world-space ones first by sorting
    // layer and order, then screen-space ones by sorting order.
    std::vector<Canvas*> SortedCanvases() const;

private:
    struct Pointer {
        Handle<GameObject> pressed;
        Handle<GameObject> clickTarget;
        Handle<GameObject> dragTarget;
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    Runtime& _runtime;
    std::map<int, Pointer> _pointers;
    // The enabled canvases of active objects, each with whether it is a root, as the tree and its
    // activation were at _candidatesAt (their versions).
    struct Candidate {
        Canvas* canvas;
        bool root;
    };
    mutable std::vector<Candidate> _candidates;
    mutable std::array<std::uint64_t, 2> _candidatesAt{};
};

} // namespace engine
