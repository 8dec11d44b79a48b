#pragma once

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "../../support/TempFolder.h"
#include "../../support/ViewStage.h"
#include "engine/GameObject.h"
#include "framework/registry/ControllerManager.h"
#include "framework/ui/ViewLayout.h"
#include "platform/PreferenceStore.h"

namespace widgettest {

// A phone screen on the manual clock with the registry, the application's preference store and one screen
// canvas the widgets are built on (tests/player/PlayerWidgetStage.h adds a started player record).
class WidgetStage : public testing_support::ViewStage {
public:
    WidgetStage() {
        using namespace Assets::Scripts;
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<ControllerManager>();
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        EXPECT_TRUE(opened) << opened.Error();
        store = std::move(opened.Value());
        // The services outlive scene loads, as the starter scene's do.
        engine::DontDestroyOnLoad(registry->GetGameObject());
        screen = Ui::MakeScreenCanvas("Canvas", 0);
        Tick();
    }

    engine::GameObject& Area() { return screen.safeArea->GetGameObject(); }

    // Runs frames of 1/60 s for about `seconds`.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
            Tick();
        }
    }

    testing_support::TempFolder folder;
    std::unique_ptr<platform::PreferenceStore> store;
    Assets::Scripts::ControllerManager* registry = nullptr;
    Assets::Scripts::Ui::ScreenCanvas screen;
};

} // namespace widgettest
