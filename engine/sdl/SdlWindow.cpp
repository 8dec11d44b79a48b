#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

namespace engine {

SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const std::string& title, int width, int height, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) {
            *error = std::string("no video: ") + SDL_GetError();
        }
        return false;
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (_window) {
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) {
            _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!_window || !_renderer) {
        if (error) {
            *error = std::string("could not open the window: ") + SDL_GetError();
        }
        Close();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindow::Close() {
    if (_texture) {
        SDL_DestroyTexture(_texture);
    }
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    _texture = nullptr;
    _renderer = nullptr;
    _window = nullptr;
}

Vector2 SdlWindow::Size() const {
    int w = 0, h = 0;
    if (_renderer) {
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

SdlWindow::WindowEvents SdlWindow::PollEvents(Input& input) {
    const float height = Size().y;
    // Window coordinates run down from the top; the engine's screen space runs up from the bottom.
    auto toScreen = [height](int x, int y) {
        return Vector2(static_cast<float>(x), height - static_cast<float>(y));
    };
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
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !_mouseDown) {
                _mouseDown = true;
                input.PointerDown(0, toScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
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
            if (e.key.repeat) {
                break;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                input.KeyDown(KeyCode::Escape);
            } else if (e.key.keysym.sym == SDLK_RETURN) {
                input.KeyDown(KeyCode::Return);
            } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
                input.KeyDown(KeyCode::Backspace);
            }
            break;
        case SDL_TEXTINPUT:
            input.TextTyped(e.text.text);
            break;
        default:
            break;
        }
    }
    input.SetScreenSize(Size());
    return events;
}

void SdlWindow::Present(const Bitmap& frame) {
    if (!_renderer) {
        return;
    }
    if (!_texture || _textureWidth != frame.Width() || _textureHeight != frame.Height()) {
        if (_texture) {
            SDL_DestroyTexture(_texture);
        }
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     frame.Width(), frame.Height());
        _textureWidth = frame.Width();
        _textureHeight = frame.Height();
    }
    if (_texture) {
        SDL_UpdateTexture(_texture, nullptr, frame.Data(), static_cast<int>(frame.PitchBytes()));
    }
    SDL_RenderClear(_renderer);
    if (_texture) {
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    }
    SDL_RenderPresent(_renderer);
}

bool SdlWindow::ReadPixels(Bitmap& out) {
    if (!_renderer) {
        return false;
    }
    const Vector2 size = Size();
    out.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    // Read the frame again from the texture path: draw it and read before presenting.
    if (_texture) {
        SDL_RenderClear(_renderer);
        SDL_RenderCopy(_renderer, _texture, nullptr, nullptr);
    }
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.Row(0),
                                static_cast<int>(out.PitchBytes())) == 0;
}

} // namespace engine
