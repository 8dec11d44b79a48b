#pragma once

#include "board/CalvixGameplayTutorialView.h"

namespace Assets::VornGames::Game::Scripts {
class CalvixGameplayBoard;
class ICalvixBoardServices;

// The board's views that the gameplay scene plugs into the board's controllers: the tutorial's pictures
// (hand it to CalvixGameplayTutorialController as its presenter).
struct CalvixBoardViews {
    CalvixGameplayTutorialView* Tutorial = nullptr;
};

// Builds the board's views over a built board. services is the scene's side of the board (its input
// lock); it must outlive the board.
CalvixBoardViews BuildBoardViews(CalvixGameplayBoard& board, ICalvixBoardServices& services);
} // namespace Assets::VornGames::Game::Scripts
