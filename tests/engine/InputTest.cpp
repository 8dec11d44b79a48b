/*
 * Checks how pointer, key and text events posted between frames become the state that is read
 * during a frame. Nothing posted is looked at until BeginFrame has run, so each step posts, begins
 * a frame and then reads.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, DragGoesThroughBeganMovedStationaryEnded) {
    Input input;
    input.PointerDown(0, {10, 20});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(10, 20));

    input.PointerMove(0, {15, 20});
    input.PointerMove(0, {30, 25}); // moves within one frame add up
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(30, 25));
    // Measured from the last frame's position, not the last move: (30, 25) - (10, 20) = (20, 5).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(20, 5));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    input.PointerUp(0, {31, 26});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The touch stays for one more frame at the point of release, and is gone the frame after.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(31, 26));

    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, PressAndReleaseInOneFrameStillShowBothPhases) {
    Input input;
    input.PointerDown(0, {5, 5});
    // Both events come before one BeginFrame, yet the release is held until the next frame, so a
    // reader that looks once a frame misses neither phase.
    input.PointerUp(0, {5, 5});
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(Input, KeysAndTypedTextLastOneFrame) {
    Input input;
    input.KeyDown(KeyCode::Escape);
    input.TextTyped("ab");
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
    EXPECT_EQ(input.TypedText(), "ab");
    // Nothing new was posted, so beginning a frame clears the key and the text.
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(input.TypedText(), "");
}

TEST(Input, MovesAndReleasesOfAFingerThatIsNotDownAreIgnored) {
    Input input;
    input.PointerMove(0, {1, 1});
    input.PointerUp(0, {1, 1});
    input.BeginFrame();
    // Without a PointerDown before them, neither event creates a touch.
    EXPECT_EQ(input.TouchCount(), 0);
}
