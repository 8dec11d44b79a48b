#pragma once

// The whole game started on a temporary data folder, a screen of one shape and the manual clock, run to
// the menu scene; plug-ins can be registered before the menu is (re)built.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../support/GameHost.h"
#include "../support/LayoutCheck.h"
#include "../support/TempFolder.h"
#include "../support/TestPaths.h"
#include "../support/ViewStage.h"
#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/Look.h"
#include "menu/MenuPlugIns.h"
#include "menu/MenuSceneController.h"
#include "menu/MenuUI.h"

namespace menutest {

namespace S = ::Assets::Scripts;
using testing_support::ScreenShape;

inline constexpr double kFrame = testing_support::GameHost::kFrame;

// The temporary data folder comes first: the game starts on it.
struct MenuRunFolder {
    testing_support::TempFolder folder;
};

class MenuRun : public MenuRunFolder, public testing_support::GameHost {
public:
    explicit MenuRun(ScreenShape shape = testing_support::kPhone)
        : GameHost(Start{folder.Path(), {}, 1'798'389'829'000, shape.width, shape.height}), _shape(shape) {
        EXPECT_TRUE(RunUntil([this] { return IsRegistryUp(); }));
    }

    S::MenuPlugIns& PlugIns() const { return S::MenuPlugIns::Of(Registry().GetGameObject()); }
    S::MenuSceneController* Menu() { return runtime.FindObjectOfType<S::MenuSceneController>(); }
    S::MenuUI& Pager() { return *runtime.FindObjectOfType<S::MenuUI>(); }

    // One frame of `seconds` (a swipe's finger moves between the frames of a display).
    void Tick(double seconds = kFrame) {
        if (services)
            services->CloudBackend().WaitForWork();
        runtime.Tick(seconds);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            Frame();
        }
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

    void Save(const std::string& name) const {
        SaveFrame(std::filesystem::path(GameBinaryDir()) / "test-output" /
                      (name + "-" + _shape.name + ".png"),
                  S::Ui::Palette::Backdrop);
    }
    const ScreenShape& Shape() const { return _shape; }

private:
    ScreenShape _shape;
};

} // namespace menutest
