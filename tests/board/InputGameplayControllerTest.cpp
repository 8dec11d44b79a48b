/*
 * Drives the touch controller with scripted pointer input and checks which down, drag and up
 * events it raises. A test changes the pointer state on the input object, then runs one frame so
 * that the controller picks the change up. The fixture's listeners append to shared lists, which
 * the tests compare at the end. Detection is switched on during set-up, so a test that wants it
 * off has to say so.
 */
#include "board/InputGameplayController.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace Assets::VornGames::Game::Scripts;

namespace {
struct InputTest : ::testing::Test {
    engine::Runtime runtime;
    engine::Input input;
    InputGameplayController* controller = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Vector3> totals;
    std::vector<engine::Vector2> fingers;
    bool overInterface = false;

    void SetUp() override {
        // A width of 1000 and a height of 2000 make it visible which of the two a drag is divided
        // by.
        input.SetScreenSize({1000, 2000});
        controller = &engine::GameObject::Create("input").AddComponent<InputGameplayController>();
        controller->SetInput(&input);
        // The second callback reads the fixture's flag at the moment of the call, so a test can
        // flip it between frames.
        controller->SetInputCamera([] { return true; }, [this](engine::Vector2) { return overInterface; });
        controller->SetInputDetectionStatus(true);
        controller->OnTouchDown.Add([this] { events.push_back("down"); });
        controller->OnTouchUp.Add([this] { events.push_back("up"); });
        controller->OnTouchDrag.Add([this](engine::Vector3, engine::Vector3 total, engine::Vector2 finger) {
            events.push_back("drag");
            totals.push_back(total);
            fingers.push_back(finger);
        });
    }
    // The input frame begins before the tick, so the controller's update sees the pointer changes
    // made since the last frame.
    void Frame() {
        input.BeginFrame();
        runtime.Tick(1.0 / 60.0);
    }
};

TEST_F(InputTest, FirstFingerDownDragsAndUp) {
    input.PointerDown(0, {100, 100});
    Frame();
    input.PointerMove(0, {200, 300});
    Frame();
    Frame(); // a resting finger still drags every frame
    input.PointerUp(0, {200, 300});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "drag", "drag", "up"}));
    // Both axes are divided by the screen width.
    EXPECT_FLOAT_EQ(totals[0].x, 0.1f);
    // (300 - 100) / 1000 gives 0.2; dividing by the height would give 0.1.
    EXPECT_FLOAT_EQ(totals[0].y, 0.2f);
    EXPECT_EQ(totals[1], totals[0]);
    // The finger itself travels with each drag, in pixels.
    EXPECT_EQ(fingers[0], (engine::Vector2{200, 300}));
}

TEST_F(InputTest, ATouchThatBeginsOverTheInterfaceRaisesNothing) {
    overInterface = true;
    input.PointerDown(0, {100, 100});
    Frame();
    // The interface no longer covers the finger, yet the later move and lift stay silent: the
    // decision is made when the touch begins.
    overInterface = false;
    input.PointerMove(0, {150, 100});
    Frame();
    input.PointerUp(0, {150, 100});
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, NothingWhileDetectionIsOff) {
    controller->SetInputDetectionStatus(false);
    input.PointerDown(0, {100, 100});
    Frame();
    input.PointerUp(0, {100, 100});
    Frame();
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, ACanceledTouchStaysDownUntilANewTouchEnds) {
    input.PointerDown(0, {100, 100});
    Frame();
    // The cancel raises no up event and leaves the touch held. The second finger's move then
    // counts as its drag, and that finger's lift ends it.
    input.PointerCancel(0);
    Frame();
    input.PointerDown(1, {300, 100}); // a began phase while a touch is down: ignored
    Frame();
    input.PointerMove(1, {400, 100});
    Frame();
    input.PointerUp(1, {400, 100});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "drag", "up"}));
}

TEST_F(InputTest, PausingLiftsTheFinger) {
    input.PointerDown(0, {100, 100});
    Frame();
    // No frame runs after this call, so the up event has to be raised while the pause itself is
    // handled.
    runtime.SetApplicationPaused(true);
    EXPECT_FALSE(controller->IsTouchDown());
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}
TEST_F(InputTest, ASimulatedFirstTouchReachesTheObjectsOwnPointerHandlers) {
    struct Pressed : engine::Component, engine::IPointerDownHandler {
        int presses = 0;
        void OnPointerDown(engine::PointerEventData&) override { ++presses; }
    };
    // The handler sits on the controller's own object, which is where the simulated press is
    // delivered.
    auto& handler = controller->GetGameObject().AddComponent<Pressed>();
    controller->SimulateTouchDownForTheFirstTime();
    EXPECT_EQ(handler.presses, 1);
    EXPECT_TRUE(events.empty()) << "the board hears nothing of it";
}
} // namespace
