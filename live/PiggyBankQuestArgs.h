/*
 * Bundles the data and callbacks that travel with a queued piggy bank view, and hands them to the
 * page and popup queues. A caller builds a record as a shared pointer and passes it to the
 * matching Show function, which queues it with that controller's own view. The open and close
 * callbacks go to the base record, the others stay in the derived one.
 */
#pragma once

#include <functional>
#include <memory>

#include "framework/models/RewardModels.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the piggy bank's reward page and its explanation.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class PageArgs::PiggyBankQuestRewardPageArgs : public PageArgs {
public:
    // The base takes the last two parameters, so the page's own data comes first in a call.
    // Without arguments the callbacks are empty and have to be tested before they are called.
    PiggyBankQuestRewardPageArgs(
        VornGames::Common::Scripts::PiggyBankQuestReward piggyBankQuestReward = {},
        std::function<void(VornGames::Common::Scripts::PiggyBankQuestReward)> onRewardPiggyBankOpen = {},
        Action onPageOpen = {}, Action onPageClose = {})
        : PageArgs(std::move(onPageOpen), std::move(onPageClose)),
          PiggyBankQuestReward(std::move(piggyBankQuestReward)),
          OnRewardPiggyBankOpen(std::move(onRewardPiggyBankOpen)) {}
    VornGames::Common::Scripts::PiggyBankQuestReward PiggyBankQuestReward;
    std::function<void(VornGames::Common::Scripts::PiggyBankQuestReward)> OnRewardPiggyBankOpen;
};

class PiggyBankQuestInfoPopupArgs : public PopupArgs {
public:
    // The open and close callbacks come last: a caller that passes three arguments fills the
    // continue and the two purchase callbacks and leaves opening and closing empty.
    PiggyBankQuestInfoPopupArgs(Action onContinue = {}, Action onPurchaseOfferStart = {},
                                Action onPurchaseOfferSuccess = {}, Action onPopupOpen = {},
                                Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), OnContinue(std::move(onContinue)),
          OnPurchaseOfferStart(std::move(onPurchaseOfferStart)),
          OnPurchaseOfferSuccess(std::move(onPurchaseOfferSuccess)) {}
    Action OnContinue;
    Action OnPurchaseOfferStart;
    Action OnPurchaseOfferSuccess;
};

// Defined in a header, so it must stay inline: several source files may include it without a
// duplicate definition at link time.
inline void
PageController::ShowPiggyBankQuestRewardPage(std::shared_ptr<PageArgs::PiggyBankQuestRewardPageArgs> args) {
    Queue("ShowPiggyBankQuestRewardPage", _piggyBankQuestRewardPage, std::move(args));
}

inline void PopupController::ShowPiggyBankQuestInfoPopup(std::shared_ptr<PiggyBankQuestInfoPopupArgs> args) {
    Queue("ShowPiggyBankQuestInfoPopup", _piggyBankQuestInfoPopup, std::move(args));
}

} // namespace Assets::Scripts
