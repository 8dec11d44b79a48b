#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame. Positions are pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Return, Backspace, F12 };

// Touches and keys of the current frame. The front end (window events, a replayed script, a test) queues
// raw events at any time; BeginFrame turns them into the frame's touches. A finger changes phase at most
// once per frame, so a press and release that arrive together still show as Began, then Ended a frame later.
class Input {
public:
    void PointerDown(int fingerId, Vector2 pixel);
    void PointerMove(int fingerId, Vector2 pixel);
    void PointerUp(int fingerId, Vector2 pixel);
    void PointerCancel(int fingerId);
    void KeyDown(KeyCode key);
    // Typed text for the focused text field.
    void TextTyped(const std::string& utf8);

    // Called by the runtime once per frame, before any update.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // index 0 to TouchCount() - 1, in the order the fingers went down.
    const Touch& GetTouch(int index) const { return _touches.at(index); }
    // The touch with the given finger id, or null.
    const Touch* FindTouch(int fingerId) const;
    bool GetKeyDown(KeyCode key) const;
    const std::string& TypedText() const { return _typed; }

    // The screen size in pixels, kept up to date by the front end.
    Vector2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 size) { _screenSize = size; }

private:
    enum class EventKind { Down, Move, Up, Cancel, Key, Text };
    struct Event {
        EventKind kind = EventKind::Key;
        int fingerId = 0;
        Vector2 pixel;
        KeyCode key = KeyCode::Escape;
        std::string text;
    };

    static Event Finger(EventKind kind, int fingerId, Vector2 pixel);

    std::deque<Event> _queue;
    std::vector<Touch> _touches;
    std::vector<KeyCode> _keysDown;
    std::string _typed;
    Vector2 _screenSize{720, 1280};
};

} // namespace engine
