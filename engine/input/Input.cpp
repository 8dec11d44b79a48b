/*
 * Queues raw pointer, key and text events and turns them into the state of one frame. The event
 * calls only append to _queue; touches, keys and typed text change when BeginFrame takes the queue
 * in order. Events it cannot apply yet, because their finger already began or ended in this frame,
 * go back into the queue for the next call.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::PointerDown(int fingerId, Vector2 pixel) {
    _queue.push_back(Finger(EventKind::Down, fingerId, pixel));
}
void Input::PointerMove(int fingerId, Vector2 pixel) {
    _queue.push_back(Finger(EventKind::Move, fingerId, pixel));
}
void Input::PointerUp(int fingerId, Vector2 pixel) {
    _queue.push_back(Finger(EventKind::Up, fingerId, pixel));
}
void Input::PointerCancel(int fingerId) {
    _queue.push_back(Finger(EventKind::Cancel, fingerId, {}));
}
void Input::KeyDown(KeyCode key) {
    Event e;
    e.kind = EventKind::Key;
    e.key = key;
    _queue.push_back(e);
}
void Input::TextTyped(const std::string& utf8) {
    Event e;
    e.kind = EventKind::Text;
    e.text = utf8;
    _queue.push_back(e);
}

Input::Event Input::Finger(EventKind kind, int fingerId, Vector2 pixel) {
    Event e;
    e.kind = kind;
    e.fingerId = fingerId;
    e.pixel = pixel;
    return e;
}

// The pointer leads into _touches, so it holds only until the next BeginFrame, which erases and
// adds entries.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : _touches) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

bool Input::GetKeyDown(KeyCode key) const {
    return std::find(_keysDown.begin(), _keysDown.end(), key) != _keysDown.end();
}

void Input::BeginFrame() {
    // Fingers that lifted last frame are gone; the rest start the frame at rest.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Keys and typed text last one frame; both are refilled from the queue below.
    _keysDown.clear();
    _typed.clear();
    if (_queue.empty()) {
        return; // nothing came in: a frame at rest allocates nothing
    }

    std::vector<int> changed; // fingers that already began or ended in this frame
    std::deque<Event> later;
    // With down, up, down of one finger queued together, the first frame shows Began, the second
    // Ended, and the third Began again: the old touch is erased before its second down is looked
    // at.
    for (Event& e : _queue) {
        const bool fingerEvent = e.kind != EventKind::Key && e.kind != EventKind::Text;
        if (fingerEvent && std::find(changed.begin(), changed.end(), e.fingerId) != changed.end()) {
            later.push_back(std::move(e)); // one phase change per finger and frame
            continue;
        }
        auto it = std::find_if(_touches.begin(), _touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
        case EventKind::Down:
            if (it == _touches.end()) {
                _touches.push_back(Touch{e.fingerId, e.pixel, {}, TouchPhase::Began});
                changed.push_back(e.fingerId);
            }
            break;
        case EventKind::Move:
            if (it != _touches.end() && !(it->position == e.pixel)) {
                // Moves within a frame add up: from x 10 to 15 to 12 the delta is 2.
                it->deltaPosition += e.pixel - it->position;
                it->position = e.pixel;
                if (it->phase == TouchPhase::Stationary) {
                    it->phase = TouchPhase::Moved;
                }
            }
            break;
        case EventKind::Up:
        case EventKind::Cancel:
            if (it != _touches.end()) {
                // A cancel carries no pixel, so the touch keeps its last position.
                if (e.kind == EventKind::Up) {
                    it->deltaPosition += e.pixel - it->position;
                    it->position = e.pixel;
                }
                it->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.push_back(e.fingerId);
            }
            break;
        case EventKind::Key:
            _keysDown.push_back(e.key);
            break;
        case EventKind::Text:
            _typed += e.text;
            break;
        }
    }
    // The held-back events keep their order and go ahead of whatever is queued after this call.
    _queue = std::move(later);
}

} // namespace engine
