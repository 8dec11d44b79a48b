/*
 * Runs one SDL window from opening to closing. Open starts SDL's video and makes the window, and
 * the other methods depend on _window, doing little or nothing while it is null. In a frame,
 * PollEvents drains SDL's queue into Input, then a Present overload copies the drawn Bitmap into
 * the window's surface through CopyToSurface and asks SDL to show it. The surface is asked for
 * again on each use instead of being kept, because SDL replaces it when the window changes size.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Copies a block of the frame (RGBA bytes) into the window's surface. The usual surfaces (32-bit, red in
// the third byte) take one shift and mask per pixel here, far less than the general conversion.
void CopyToSurface(const Bitmap& frame, int x0, int row0, int width, int rows, SDL_Surface& target) {
    const Uint32 format = target.format->format;
    // The offsets are widened to ptrdiff_t before multiplying, so a large row times the pitch
    // cannot overflow an int.
    Uint8* const to = static_cast<Uint8*>(target.pixels) + static_cast<std::ptrdiff_t>(row0) * target.pitch +
                      static_cast<std::ptrdiff_t>(x0) * target.format->BytesPerPixel;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) {
        // SDL counts both pitches in bytes, and each is the full row length of its own image, so a
        // block narrower than the frame still steps correctly from row to row.
        SDL_ConvertPixels(width, rows, SDL_PIXELFORMAT_RGBA32, &frame.At(x0, row0),
                          static_cast<int>(frame.PitchBytes()), format, to, target.pitch);
        return;
    }
    // The unused byte of a surface without alpha is left 0, as SDL's own conversion leaves it.
    const Uint32 keep = format == SDL_PIXELFORMAT_ARGB8888 ? 0xff00ff00u : 0x0000ff00u;
    for (int row = 0; row < rows; ++row) {
        const auto* in = reinterpret_cast<const Uint8*>(&frame.At(x0, row0 + row));
        Uint8* out = to + static_cast<std::ptrdiff_t>(row) * target.pitch;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            Uint32 p;
            // memcpy reads the four bytes as one number without breaking the aliasing rules.
            std::memcpy(&p, in, 4);
            p = SDL_SwapLE32(p); // r | g << 8 | b << 16 | a << 24
            // Green and alpha already sit where the target wants them; red and blue trade places.
            // Bytes 11 22 33 44 (hex) load as 0x44332211 and become 0x44112233, or 0x00112233 when
            // the surface has no alpha.
            const Uint32 packed = (p & keep) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            std::memcpy(out, &packed, 4);
        }
    }
}
} // namespace

SdlWindow::~SdlWindow() {
    Close();
}

// Returns true with a window that has a surface, or false with nothing left open; error, when
// given, then holds the reason.
bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        // Undoes whatever Open had done so far, so a failed Open can be tried again.
        Close();
        return false;
    };
    // The frame is drawn in software: present it through the window's own surface, so that no
    // graphics driver (nor its shader compiler) is loaded for a copy of pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = std::string("no video: ") + SDL_GetError();
        }
        return false;
    }
    // Set before the checks below, so that the Close inside fail also gives back the video
    // subsystem.
    _videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string chosen = driver != nullptr ? driver : "";
    // SDL may fall back to a driver that shows nothing. With "dummy" chosen and SDL_VIDEODRIVER
    // unset this fails; with the variable set to "dummy" it goes on.
    if ((chosen == "offscreen" || chosen == "dummy") && (asked == nullptr || chosen != asked)) {
        return fail("no display to show the window on (only the invisible '" + chosen + "' video driver)");
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    // Asking for the surface now makes a window that cannot be drawn to fail here instead of at
    // the first Present.
    if (!_window || !SDL_GetWindowSurface(_window)) {
        return fail(std::string("could not open the window: ") + SDL_GetError());
    }
    // SDL sends the SDL_TEXTINPUT events that PollEvents forwards only while text input is on.
    SDL_StartTextInput();
    return true;
}

// The window goes before the subsystem it belongs to. SDL counts subsystem starts, so
// _videoStarted makes each successful start be given back once; clearing both members lets the
// destructor call this again after an explicit Close.
void SdlWindow::Close() {
    if (_window) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    _window = nullptr;
    _videoStarted = false;
}

Vector2 SdlWindow::Size() const {
    int w = 0, h = 0;
    if (_window) {
        SDL_GetWindowSize(_window, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlWindow::DotsPerInch() const {
    float dpi = 0.0f;
    if (_window && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0 &&
        dpi > 0) {
        return dpi;
    }
    return 0.0f;
}

SdlWindow::WindowEvents SdlWindow::PollEvents(Input& input) {
    const float height = Size().y;
    // Window coordinates run down from the top; the engine's screen space runs up from the bottom.
    auto toScreen = [height](int x, int y) {
        return Vector2(static_cast<float>(x), height - static_cast<float>(y));
    };
    // The optional fields stay unset when nothing changed. If the window loses and regains focus
    // within one poll, the last event wins.
    WindowEvents events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            events.closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.focused = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                events.minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                events.minimized = false;
                events.shownAgain = true;
                break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                events.shownAgain = true;
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // _mouseDown pairs each PointerDown with one PointerUp: a second press while held, or
            // a release without a press, is not passed on. Other buttons are ignored.
            if (e.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
                _mouseDown = true;
                input.PointerDown(0, toScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Finger 0 exists only while the button is held, so plain hovering gives no moves.
            if (_mouseDown) {
                input.PointerMove(0, toScreen(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                input.PointerUp(0, toScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
            // A held key counts as one press here; repeated characters still arrive through
            // SDL_TEXTINPUT.
            if (e.key.repeat) {
                break;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                input.KeyDown(KeyCode::Escape);
            } else if (e.key.keysym.sym == SDLK_RETURN) {
                input.KeyDown(KeyCode::Return);
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                input.KeyDown(KeyCode::Backspace);
            } else if (e.key.keysym.sym == SDLK_F12) {
                input.KeyDown(KeyCode::F12);
            }
            break;
        case SDL_TEXTINPUT:
            // The text is UTF-8 stored inside e, which the next SDL_PollEvent overwrites.
            input.TextTyped(e.text.text);
            break;
        default:
            break;
        }
    }
    // Asked for after the queue is empty, so that a resize handled above is already counted.
    input.SetScreenSize(Size());
    return events;
}

void SdlWindow::Present(const Bitmap& frame) {
    SDL_Surface* target = _window ? SDL_GetWindowSurface(_window) : nullptr;
    if (!target || frame.Width() == 0 || frame.Height() == 0) {
        return;
    }
    if (target->w == frame.Width() && target->h == frame.Height()) {
        CopyToSurface(frame, 0, 0, frame.Width(), frame.Height(), *target);
    } else {
        // The window changed size after the frame was drawn: scale this one frame.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<Color32*>(frame.Data()), frame.Width(), frame.Height(), 32,
            static_cast<int>(frame.PitchBytes()), SDL_PIXELFORMAT_RGBA32);
        // The source surface borrows the frame's pixels, so freeing it leaves the Bitmap
        // untouched.
        if (source) {
            SDL_BlitScaled(source, nullptr, target, nullptr);
            SDL_FreeSurface(source);
        }
    }
    SDL_UpdateWindowSurface(_window);
}

void SdlWindow::Present(const Bitmap& frame, const std::vector<PixelArea>& areas) {
    SDL_Surface* target = _window ? SDL_GetWindowSurface(_window) : nullptr;
    // A missing surface also comes this way, and the whole-frame Present then returns at once.
    if (!target || target->w != frame.Width() || target->h != frame.Height()) {
        Present(frame); // a window of another size takes the frame whole
        return;
    }
    std::vector<SDL_Rect> rects;
    for (const PixelArea& a : areas) {
        // Areas are clipped to the frame, their x1 and row1 being exclusive: x from -5 to 20
        // becomes 0 to 20, 20 pixels wide. An area left empty is skipped.
        const int x0 = std::max(a.x0, 0), row0 = std::max(a.row0, 0);
        const int x1 = std::min(a.x1, frame.Width()), row1 = std::min(a.row1, frame.Height());
        if (x0 >= x1 || row0 >= row1) {
            continue;
        }
        CopyToSurface(frame, x0, row0, x1 - x0, row1 - row0, *target);
        rects.push_back({x0, row0, x1 - x0, row1 - row0});
    }
    // With nothing copied, the window is not updated at all.
    if (!rects.empty()) {
        SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
    }
}

// Resizes out to the surface and converts to RGBA bytes, whatever format the surface has. Returns
// false without a window or when SDL cannot convert.
bool SdlWindow::ReadPixels(Bitmap& out) {
    SDL_Surface* shown = _window ? SDL_GetWindowSurface(_window) : nullptr;
    if (!shown) {
        return false;
    }
    out.Resize(shown->w, shown->h);
    return SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch,
                             SDL_PIXELFORMAT_RGBA32, out.Row(0), static_cast<int>(out.PitchBytes())) == 0;
}

} // namespace engine
