#pragma once

#include <functional>
#include <memory>

#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"
#include "player/model/dto/RewardDTOs.h"

// What opens the weekly tournament's reward popup; the leaderboard controller opens it when a reward is
// waiting. The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class WeeklyMinigameTournamentRewardPopupArgs : public PopupArgs {
public:
    WeeklyMinigameTournamentRewardPopupArgs(
        Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO weeklyMinigameLeaderboardRewardDTO = {},
        std::function<void(Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO)> onClaimReward = {},
        Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)),
          WeeklyMinigameLeaderboardRewardDTO(std::move(weeklyMinigameLeaderboardRewardDTO)),
          OnClaimReward(std::move(onClaimReward)) {}
    Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO WeeklyMinigameLeaderboardRewardDTO;
    std::function<void(Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO)> OnClaimReward;
};

inline void PopupController::ShowWeeklyMinigameTournamentRewardPopup(
    std::shared_ptr<WeeklyMinigameTournamentRewardPopupArgs> args) {
    Queue("ShowWeeklyMinigameTournamentRewardPopup", _weeklyMinigameTournamentRewardPopup, std::move(args));
}

} // namespace Assets::Scripts
