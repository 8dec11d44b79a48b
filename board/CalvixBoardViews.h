#pragma once

#include "board/CalvixBlackoutPowerUpController.h"
#include "board/CalvixBoardFeedback.h"
#include "board/CalvixGameplayTutorialView.h"
#include "board/CalvixPowerUpAnimations.h"

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayBoard;
class ICalvixBoardServices;

// The board's views that the gameplay scene plugs into the board's controllers:
// - Tutorial: the tutorial's pictures; hand it to CalvixGameplayTutorialController as its presenter.
// - Blackout: the power-up blackout; ICalvixPowerUpScene::ShowBlackout / HideBlackout and the tutorial's
//   HideBlackout go to it, and the scene hands it the power-up bar's buttons (SetPowerUpButton) and the
//   information panel (SetInformationPanel).
// - Animations: the hammer and the magnet, already hooked into the board.
// - FeedbackText and Pools: the rising feedback label and the warmed effect pools.
// - Swap: the swap's marker and sound; ICalvixPowerUpScene's ShowFirstSwapMarker, HideSwapMarkers and
//   PlaySwapSound go to it.
struct CalvixBoardViews {
    CalvixGameplayTutorialView* Tutorial = nullptr;
    CalvixBlackoutPowerUpController* Blackout = nullptr;
    CalvixSpineAnimationController* Animations = nullptr;
    ComboRankFeedbackTextController* FeedbackText = nullptr;
    GameplayPoolController* Pools = nullptr;
    CalvixSwapPowerUpFeedback* Swap = nullptr;
};

// Builds the board's views over a built board. services is the scene's side of the board (the hammer
// unlocks its input when it has flown back); it must outlive the board.
CalvixBoardViews BuildBoardViews(CalvixGameplayBoard& board, ICalvixBoardServices& services);
} // namespace Assets::VornGames::Game::Scripts
