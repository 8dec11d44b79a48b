#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/models/PowerUpTypes.h"

#include <array>
#include <functional>

namespace engine {
class Camera;
class GameObject;
class Image;
} // namespace engine

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayLevelGeneratorController;
using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

// The dark overlay while a power-up is armed: a blocker over the whole screen that takes the touches of
// the HUD beneath it, the board's own dark sprite under the blocks, and the armed power-up's button lifted
// above the blocker with a glow behind it, so that a second tap can put it away. With the board blackout
// the blocker leaves a window over the board (the board's mask), so the blocks stay in sight and can be
// picked; without it (the power-up's tutorial) only the button stands out.
class CalvixBlackoutPowerUpController : public engine::Component {
public:
    static constexpr int BlockerSortingOrder = 12; // over the HUD, under the gameplay popups
    static constexpr int LiftedButtonSortingOrder = 1005;
    static constexpr const char* LiftedButtonSortingLayer = "UI";

    // Parts, wired by BuildBlackout.
    engine::GameObject* _boardBlackout = nullptr; // the board's dark sprite
    engine::GameObject* _boardMask = nullptr;     // the window over the board, while shown
    engine::GameObject* _blocker = nullptr;
    std::array<engine::Image*, 4> _blockerBands{}; // below, above, left of and right of the window

    void Setup(engine::Camera& camera, const CalvixGameplayLevelGeneratorController& generator);
    // The power-up bar's button of a type (hammer, swap, magnet); its glow is made beside it.
    void SetPowerUpButton(PowerUpTypes type, engine::GameObject* button);
    // The information panel and how it is filled with a power-up's name, icon and description.
    void SetInformationPanel(engine::GameObject* panel, std::function<void(PowerUpTypes)> fill);

    void ShowBlackout(PowerUpTypes powerUpType, bool withBoardBlackout, bool isForTutorial,
                      bool showInformation);
    void HideBlackout(PowerUpTypes powerUpType);
    // The button drawn and hit as its own unit above the blocker; false (and nothing lifted) when the type
    // has no button.
    bool AddBlackoutComponentsToPowerUpRectTransform(PowerUpTypes powerUpType);
    void RemoveBlackoutComponentsFromPowerUpRectTransform(PowerUpTypes powerUpType);

    bool IsBlockerShown() const;
    bool IsBoardBlackoutShown() const;
    bool IsBoardMaskShown() const;
    bool IsGlowShown(PowerUpTypes type) const;
    bool IsButtonLifted(PowerUpTypes type) const;

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static int Index(PowerUpTypes type);
    void LayOutBlocker();

    engine::Camera* _camera = nullptr;
    const CalvixGameplayLevelGeneratorController* _generator = nullptr;
    std::array<engine::Handle<engine::GameObject>, 3> _buttons;
    std::array<engine::Handle<engine::GameObject>, 3> _glows; // _hammerIndicatorGlowImage, swap, magnet
    engine::Handle<engine::GameObject> _powerUpInformationUI;
    std::function<void(PowerUpTypes)> _fillInformation;
};

// Builds the blackout: the blocker on a screen canvas of its own, the board's dark sprite in blackOut
// (the board's black-out object, sized by the board's layout); everything starts hidden.
CalvixBlackoutPowerUpController& BuildBlackout(engine::GameObject& root, engine::GameObject& blackOut,
                                               engine::Camera& camera,
                                               const CalvixGameplayLevelGeneratorController& generator);
} // namespace Assets::VornGames::Game::Scripts
