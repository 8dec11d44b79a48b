#include "board/CalvixBoardViews.h"

#include "board/CalvixGameplayBoard.h"

namespace Assets::VornGames::Game::Scripts {
CalvixBoardViews BuildBoardViews(CalvixGameplayBoard& board, ICalvixBoardServices& /*services*/) {
    CalvixBoardViews views;
    views.Tutorial =
        &BuildTutorialView(board.GetGameObject(), board.View(), board.GetCamera(), board.Tweens());
    return views;
}
} // namespace Assets::VornGames::Game::Scripts
