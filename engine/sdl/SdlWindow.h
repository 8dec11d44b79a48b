#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SoftwareRenderer.h"

struct SDL_Window;

namespace engine {

// The desktop window: shows each frame's software-drawn image through the window's own surface (no
// graphics driver is loaded) and turns mouse and keyboard events into input, the left mouse button
// acting as finger 0 and Escape as the back key. Opening fails when the only video driver is an
// invisible one, unless SDL_VIDEODRIVER asked for it.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open(const std::string& title, int width, int height, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // What happened to the window itself since the last poll.
    struct WindowEvents {
        bool closeRequested = false;
        std::optional<bool> focused;   // set when the window gained or lost the keyboard focus
        std::optional<bool> minimized; // set when it was minimised or restored
        bool shownAgain = false; // uncovered, restored or resized: what it shows must be presented again
    };
    // Hands the waiting touch and key events to input and reports the window's own.
    WindowEvents PollEvents(Input& input);
    // The drawable size in pixels, which the frame image should match.
    Vector2 Size() const;
    // The display's density as it reports it; 0 when it reports none.
    float DotsPerInch() const;
    void Present(const Bitmap& frame);
    // Presents only the given areas of the frame; the rest of the window keeps what it shows.
    void Present(const Bitmap& frame, const std::vector<PixelArea>& areas);
    // Reads back what the window shows now (after Present).
    bool ReadPixels(Bitmap& out);

private:
    SDL_Window* _window = nullptr;
    bool _videoStarted = false;
    bool _mouseDown = false;
};

} // namespace engine
