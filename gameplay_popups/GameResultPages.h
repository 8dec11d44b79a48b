#pragma once

#include "gameplay_popups/GameplayViews.h"

namespace Assets::VornGames::Game::Scripts {

// What opens the standard result page.
class GameResultPageArgs : public GameplayPageArgs {
public:
    GameResultPageArgs(int allTimeScore = 0, int allTimeHighScore = 0, bool isAllTimeHighscorePassed = false,
                       bool isSuccess = false, bool forceRestartGame = false, Action onPageOpen = {},
                       Action onPageClose = {})
        : GameplayPageArgs(std::move(onPageOpen), std::move(onPageClose)), AllTimeScore(allTimeScore),
          AllTimeHighScore(allTimeHighScore), IsAllTimeHighscorePassed(isAllTimeHighscorePassed),
          IsSuccess(isSuccess), ForceRestartGame(forceRestartGame) {}

    int AllTimeScore;
    int AllTimeHighScore;
    bool IsAllTimeHighscorePassed;
    bool IsSuccess;
    bool ForceRestartGame; // light mode: Next starts a new game instead of going to the menu
};

// What opens the daily challenge's result page.
class DailyChallengeGameResultPageArgs : public GameplayPageArgs {
public:
    DailyChallengeGameResultPageArgs(int allTimeScore = 0, int targetScore = 0, bool isSuccess = false,
                                     Action onPageOpen = {}, Action onPageClose = {})
        : GameplayPageArgs(std::move(onPageOpen), std::move(onPageClose)), AllTimeScore(allTimeScore),
          TargetScore(targetScore), IsSuccess(isSuccess) {}

    int AllTimeScore;
    int TargetScore;
    bool IsSuccess;
};

} // namespace Assets::VornGames::Game::Scripts
