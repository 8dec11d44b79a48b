/*
 * Runs an SdlWindow without a display, feeding it made-up key events and reading back the pixels
 * it presents. Keys travel from SDL's event queue through PollEvents into Input. Frames go through
 * Present and return through ReadPixels for comparison.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/sdl/SdlWindow.h"

namespace {

// In the window, the keyboard's Escape (and a device's back button) is the back key the views answer.
TEST(SdlWindow, EscapeAndTheBackButtonAreTheBackKey) {
    // Set before Open, because SDL chooses its video driver when it is initialised.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 90, 160, &error)) << error;
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
        // A fresh Input for each key, so the first key's press cannot satisfy the second check.
        engine::Input input;
        window.PollEvents(input);
        // The polled press is read as a key-down only after the frame has begun.
        input.BeginFrame();
        EXPECT_TRUE(input.GetKeyDown(engine::KeyCode::Escape)) << SDL_GetKeyName(key);
    }
    window.Close();
}

// The window shows the frame's own colours, presented whole or only in the areas that changed; what lies
// outside those areas stays as it was shown.
TEST(SdlWindow, ShowsTheFramesColoursWholeAndInAreas) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Open("test", 7, 5, &error)) << error;
    engine::Bitmap frame(7, 5);
    auto paint = [&frame](int seed) {
        for (int row = 0; row < 5; ++row) {
            for (int x = 0; x < 7; ++x) {
                // No channel wraps: at seed 50 red peaks at 50 + 30 * 6 = 230. Red tells the
                // columns apart and green the rows, and the two seeds differ by 49 in red
                // everywhere, so a stale pixel cannot pass for a new one.
                frame.At(x, row) = {static_cast<std::uint8_t>(seed + 30 * x),
                                    static_cast<std::uint8_t>(40 * row),
                                    static_cast<std::uint8_t>(seed * 3 + x + 7 * row), 255};
            }
        }
    };
    paint(1);
    window.Present(frame);
    engine::Bitmap shown;
    ASSERT_TRUE(window.ReadPixels(shown)) << SDL_GetError();
    ASSERT_EQ(shown.Width(), 7);
    ASSERT_EQ(shown.Height(), 5);
    // A copy, since the frame is repainted below while the window must still show these colours in
    // places.
    const engine::Bitmap first = frame;
    for (int row = 0; row < 5; ++row) {
        for (int x = 0; x < 7; ++x) {
            EXPECT_EQ(shown.At(x, row), first.At(x, row)) << x << ", " << row;
        }
    }
    paint(50);
    window.Present(frame, {engine::PixelArea{2, 1, 5, 3}, engine::PixelArea{6, 4, 7, 5}});
    ASSERT_TRUE(window.ReadPixels(shown)) << SDL_GetError();
    for (int row = 0; row < 5; ++row) {
        for (int x = 0; x < 7; ++x) {
            // Areas exclude their end column and row: the first covers columns 2 to 4 and rows 1
            // to 2, the second just the bottom right pixel.
            const bool presented = (x >= 2 && x < 5 && row >= 1 && row < 3) || (x == 6 && row == 4);
            EXPECT_EQ(shown.At(x, row), presented ? frame.At(x, row) : first.At(x, row)) << x << ", " << row;
        }
    }
    window.Close();
}

} // namespace
