/*
 * Creates the board's views under the board's own root object and returns pointers to them in one
 * struct. The board supplies what they work on, from its camera and tweens to its generator.
 */
#include "board/CalvixBoardViews.h"

#include "board/CalvixGameplayBoard.h"
#include "board/ICalvixBoardServices.h"

namespace Assets::VornGames::Game::Scripts {
CalvixBoardViews BuildBoardViews(CalvixGameplayBoard& board, ICalvixBoardServices& services) {
    CalvixBoardViews views;
    engine::GameObject& root = board.GetGameObject();
    views.Tutorial = &BuildTutorialView(root, board.View(), board.GetCamera(), board.Tweens());
    // BlackOut() is dereferenced here, so the board's view must already have one.
    views.Blackout = &BuildBlackout(root, *board.View().BlackOut(), board.GetCamera(), board.Generator());
    views.Animations = &BuildPowerUpAnimations(root, board.View(), board.Board(), board.Tweens(),
                                               [&services] { services.UnlockInput(); });
    views.FeedbackText = &BuildComboRankFeedbackText(root, board.Tweens());
    views.Pools = &BuildGameplayPoolController(root);
    views.Swap = &BuildSwapPowerUpFeedback(root, board.Tweens());
    return views;
}
} // namespace Assets::VornGames::Game::Scripts
