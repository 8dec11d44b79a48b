#pragma once

#include "../support/ViewStage.h"
#include "BoardFixture.h"

#include "board/CalvixGameplayBoard.h"
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

#include <string>

namespace boardtest {
// The gameplay screen of a phone on the manual clock: a camera and the real board with its views' parts,
// the scene's side of the board recorded.
struct BoardScreen : ::testing::Test {
    testing_support::ViewStage screen;
    FakeLevelServices level;
    FakeBoardServices services;
    engine::Camera* camera = nullptr;
    CalvixGameplayBoard* board = nullptr;
    double now = 0.0;

    void SetUp() override {
        screen.stage.SetScreenSize(screen.Shape().width, screen.Shape().height);
        level.aspect = static_cast<float>(screen.Shape().width) / screen.Shape().height;
        engine::GameObject& cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        board = &engine::GameObject::Create("Board").AddComponent<CalvixGameplayBoard>();
        board->Build(screen.stage, *camera, nullptr, level);
        board->Board().SetServices(&services);
    }
    // Runs frames until `seconds` after the start.
    void Until(double seconds) {
        while (now + 1e-9 < seconds) {
            screen.Tick();
            now += 1.0 / 60.0;
        }
    }
    engine::Bitmap Shot(const std::string& name) {
        engine::Bitmap image = screen.Draw();
        screen.Save(image, name);
        return image;
    }
    Vector3 PositionOf(CalvixBlockHandle block) const { return board->Board().Block(block)->TargetPosition; }
};
} // namespace boardtest
