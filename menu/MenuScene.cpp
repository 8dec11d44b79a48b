#include "menu/MenuScene.h"

#include "framework/registry/ControllerManager.h"
#include "framework/scenes/SceneConstants.h"
#include "framework/scenes/SceneLoadingController.h"
#include "framework/ui/ViewLayout.h"
#include "framework/ui/widgets/GoldBarUI.h"
#include "framework/ui/widgets/NoConnectionWarningController.h"

namespace Assets::Scripts {

// The lobby so far: the title, the gold bar, the no-connection icon and Play.
void BuildMenuSceneContent(engine::Runtime&, GameServices&) {
    Ui::ScreenCanvas screen = Ui::MakeScreenCanvas("MenuCanvas", 0);
    engine::GameObject& area = screen.safeArea->GetGameObject();
    BuildGoldBar<GoldBarUI>(area);
    BuildNoConnectionIndicator(area);
    Ui::Text(area, Ui::Place::Center({900, 200}, {0, 300}), "Calvix", Ui::TextStyle::Title());
    Ui::TextButton(area, Ui::Place::Center({600, 170}, {0, -100}), "Play", Ui::ButtonStyle::Primary, [] {
        if (ControllerManager* registry = ControllerManager::Instance()) {
            if (SceneLoadingController* scenes = registry->SceneLoadingController.Get())
                scenes->OpenScene(SceneConstants::TOKEN_SCENE_NAME_GAMEPLAY, true);
        }
    });
}

} // namespace Assets::Scripts
