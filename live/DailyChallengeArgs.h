#pragma once

#include <functional>
#include <memory>

#include "framework/models/RewardModels.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the daily challenge's reward page.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class PageArgs::DailyChallengeRewardPageArgs : public PageArgs {
public:
    DailyChallengeRewardPageArgs(
        VornGames::Common::Scripts::DailyChallengeReward dailyChallengeReward = {},
        std::function<void(VornGames::Common::Scripts::DailyChallengeReward)> onRewardChestOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          DailyChallengeReward(std::move(dailyChallengeReward)),
          OnRewardChestOpen(std::move(onRewardChestOpen)) {}
    VornGames::Common::Scripts::DailyChallengeReward DailyChallengeReward;
    std::function<void(VornGames::Common::Scripts::DailyChallengeReward)> OnRewardChestOpen;
};

inline void
PageController::ShowDailyChallengeRewardPage(std::shared_ptr<PageArgs::DailyChallengeRewardPageArgs> args) {
    Queue("ShowDailyChallengeRewardPage", _dailyChallengeRewardPage, std::move(args));
}

} // namespace Assets::Scripts
