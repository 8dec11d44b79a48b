#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/sdl/SdlWindow.h"

namespace {

// In the window, the keyboard's Escape (and a device's back button) is the back key the views answer.
TEST(SdlWindow, EscapeAndTheBackButtonAreTheBackKey) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 90, 160, &error)) << error;
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
        engine::Input input;
        window.PollEvents(input);
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Escape)) << SDL_GetKeyName(key);
    }
    window.Close();
}

} // namespace
