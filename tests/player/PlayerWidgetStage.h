#pragma once

#include "../framework/ui/WidgetStage.h"
#include "engine/GameObject.h"
#include "framework/registry/ControllerManager.h"
#include "player/UserController.h"

namespace widgettest {

// The widget stage with a started player record in the registry, kept across scene loads as the
// starter scene's is.
class PlayerWidgetStage : public WidgetStage {
public:
    PlayerWidgetStage() {
        using namespace Assets::Scripts;
        user = &engine::GameObject::Create("UserController").AddComponent<UserController>();
        registry->UserController = user;
        user->UsePreferenceStore(*store);
        user->InitUser({});
        engine::DontDestroyOnLoad(user->GetGameObject());
        Tick();
    }

    Assets::Scripts::UserController* user = nullptr;
};

} // namespace widgettest
