/*
 * Bundles the reward and callbacks that a caller hands to the two star chest views, and passes
 * each bundle to a controller's queue together with that view's own entry. The views later get the
 * bundle back as its base type and cast it to the exact one, so each Show call must pair a view
 * with its own kind of record.
 */
#pragma once

#include <functional>
#include <memory>

#include "framework/models/RewardModels.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the star chest's reward page and its explanation.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class PageArgs::StarChestQuestRewardPageArgs : public PageArgs {
public:
    StarChestQuestRewardPageArgs(
        VornGames::Common::Scripts::ChestQuestReward chestQuestReward = {},
        std::function<void(VornGames::Common::Scripts::ChestQuestReward)> onRewardChestOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          ChestQuestReward(std::move(chestQuestReward)), OnRewardChestOpen(std::move(onRewardChestOpen)) {}
    VornGames::Common::Scripts::ChestQuestReward ChestQuestReward;
    // Called on the tap that opens the chest, before the opening animation starts; it may be
    // empty, and then the chest opens without a call.
    std::function<void(VornGames::Common::Scripts::ChestQuestReward)> OnRewardChestOpen;
};

class StarChestQuestInfoPopupArgs : public PopupArgs {
public:
    StarChestQuestInfoPopupArgs(Action onContinue = {}, Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnContinue(std::move(onContinue)) {}
    Action OnContinue;
};

inline void
PageController::ShowStarChestQuestRewardPage(std::shared_ptr<PageArgs::StarChestQuestRewardPageArgs> args) {
    Queue("ShowStarChestQuestRewardPage", _starChestQuestRewardPage, std::move(args));
}

inline void PopupController::ShowStarChestQuestInfoPopup(std::shared_ptr<StarChestQuestInfoPopupArgs> args) {
    Queue("ShowStarChestQuestInfoPopup", _starChestQuestInfoPopup, std::move(args));
}

} // namespace Assets::Scripts
