#pragma once

// The whole game started on a temporary data folder, a screen of one shape and the manual clock, run to
// the menu scene; plug-ins can be registered before the menu is (re)built.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../support/LayoutCheck.h"
#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "../support/ViewStage.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "engine/TimeSource.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/TtfTextRasterizer.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/Look.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuUI.h"
#include "startup/GameStart.h"

namespace menutest {

namespace S = ::Assets::Scripts;
using testing_support::ScreenShape;

inline constexpr double kFrame = 1.0 / 60.0;

class MenuRun {
public:
    explicit MenuRun(ScreenShape shape = testing_support::kPhone)
        : clock(std::make_shared<engine::ManualTimeSource>(1'798'389'829'000, 0)), runtime(clock),
          stage(runtime), _shape(shape) {
        engine::SetFontMetrics(&fonts);
        stage.SetScreenSize(shape.width, shape.height);
        auto started = S::StartGame(
            runtime, {folder.Path(), {}, std::filesystem::path(GameSourceDir()) / "config", false});
        EXPECT_TRUE(started) << started.Error();
        if (started) {
            services = std::move(started).Value();
        }
        EXPECT_TRUE(RunUntil([] { return S::ControllerManager::Instance() != nullptr; }));
    }
    ~MenuRun() {
        if (services) {
            runtime.Quit();
        }
        engine::SetFontMetrics(nullptr);
    }

    S::ControllerManager& Registry() const { return *S::ControllerManager::Instance(); }
    S::MenuPlugIns& PlugIns() const { return S::MenuPlugIns::Of(Registry().GetGameObject()); }
    S::MenuSceneController* Menu() { return runtime.FindObjectOfType<S::MenuSceneController>(); }
    S::MenuUI& Pager() { return *runtime.FindObjectOfType<S::MenuUI>(); }
    std::string ActiveScene() { return runtime.Scenes().GetActiveScene().name; }

    void Tick(double seconds = kFrame) { runtime.Tick(seconds); }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            runtime.Tick(kFrame);
        }
    }
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 20.0) {
        for (double t = 0; t < limitSeconds; t += kFrame) {
            if (done()) {
                return true;
            }
            runtime.Tick(kFrame);
        }
        return done();
    }

    // Runs until the menu scene is up, its transition over and its controller there.
    bool ToMenu() {
        return RunUntil([&] {
            return ActiveScene() == "MenuScene" &&
                   !Registry().SceneLoadingController->IsTransitionRunning() && Menu() != nullptr;
        });
    }
    // Builds the menu scene anew (so that plug-ins registered since take part) and runs until it is up.
    bool RebuildMenu() {
        if (!ToMenu()) {
            return false;
        }
        Registry().SceneLoadingController->OpenScene("MenuScene", false);
        Tick();
        return ToMenu();
    }
    // Runs until the opening chain has released input.
    bool WaitForInput(double limitSeconds = 20.0) {
        return RunUntil([&] { return Pager().IsDragActive(); }, limitSeconds);
    }

    engine::Bitmap Draw() const {
        engine::Bitmap image(_shape.width, _shape.height);
        engine::SoftwareRenderer renderer(&fonts);
        renderer.Render(stage.Frame(), image, S::Ui::Palette::Backdrop);
        return image;
    }
    void Save(const std::string& name) const {
        testing_support::SaveCheckedScreenshot(stage, fonts, Draw(),
                                               std::filesystem::path(GameBinaryDir()) / "test-output" /
                                                   (name + "-" + _shape.name + ".png"),
                                               S::Ui::Palette::Backdrop);
    }
    const ScreenShape& Shape() const { return _shape; }

    testing_support::TempFolder folder;
    mutable engine::TtfTextRasterizer fonts;
    // The services outlive the runtime's objects.
    std::unique_ptr<S::GameServices> services;
    std::shared_ptr<engine::ManualTimeSource> clock;
    engine::Runtime runtime;
    engine::Stage stage;

private:
    ScreenShape _shape;
};

} // namespace menutest
