/*
 * Moves gold offers into the player's piggy bank record, empties that record when the bank's
 * product is bought, and relays popup and page callbacks as the controller's own events. Start
 * fetches the other controllers from the registry, and the methods that need one do nothing while
 * it is absent. An offer passes through the rules, then the user record, while session counters
 * keep what the menu has yet to show. Claiming a reward and resetting the bank are separate steps,
 * neither of which triggers the other.
 */
#include "live/PiggyBankQuestController.h"

#include <algorithm>
#include <memory>

#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/PiggyBankQuestArgs.h"
#include "live/WhileAlive.h"
#include "player/CurrencyDataController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"
#include "services/AnalyticsController.h"
#include "services/PurchaseController.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::PiggyBankQuestReward;

int PiggyBankQuestRules::AddedAmount(const PiggyBankQuestData& data, int goldAmount) {
    if (IsFinished(data)) {
        return 0;
    }
    // The check above keeps the remaining room positive here. With 2990 of 3000 collected, an
    // offer of 90 adds 10; with 1000 collected it adds the whole 90.
    return std::min(goldAmount, data.RequiredGoldCollectAmount - data.CurrentGoldCollectAmount);
}

void PiggyBankQuestController::Start() {
    ControllerManager* registry = ControllerManager::Instance();
    if (registry == nullptr) {
        return;
    }
    _userController = registry->UserController;
    _pageController = registry->PageController;
    _popupController = registry->PopupController;
    _configController = registry->ConfigController;
    _powerUpController = registry->PowerUpController;
    _sessionDataController = registry->SessionDataController;
    _currencyDataController = registry->CurrencyDataController;
    _purchaseController = registry->PurchaseController;
    _analyticsController = registry->AnalyticsController;
    if (PurchaseController* purchases = _purchaseController.Get()) {
        // Subscribed for the component's lifetime, not per popup, so a purchase of the bank
        // empties it whichever screen began it.
        _purchaseSucceed = purchases->OnPurchaseItemSucceed.Subscribe(
            [this](ProductTypes product, const std::string&, const std::string&, const std::string&,
                   const std::string&, double, float, bool) { OnPurchaseItemSucceed(product); });
    }
}

void PiggyBankQuestController::OnDestroy() {
    // The subscribed lambda holds a raw this, so it must not outlive the component.
    _purchaseSucceed.Reset();
}

const PiggyBankQuestData& PiggyBankQuestController::Record() const {
    // The method returns a reference, so the fallback has to outlive the call; a local record
    // would leave it dangling.
    static const PiggyBankQuestData kMissing;
    UserController* user = _userController.Get();
    return user != nullptr ? user->GetPiggyBankQuestData() : kMissing;
}

bool PiggyBankQuestController::IsPiggyBankQuestFinished() const {
    return PiggyBankQuestRules::IsFinished(Record());
}

void PiggyBankQuestController::ResetPiggyBankQuest() {
    if (UserController* user = _userController.Get()) {
        // Writes the required amount along with the zero, so a record that held another
        // requirement returns to the current one.
        user->SetPiggyBankQuestData({0, PiggyBankQuestRules::kRequiredGoldCollectAmount});
    }
}

void PiggyBankQuestController::IncreasePiggyBankQuestGoldCollectAmount(int goldAmount) {
    UserController* user = _userController.Get();
    // A full bank leaves before the session counters are touched, so a later offer changes neither
    // the text nor the animation amount.
    if (user == nullptr || IsPiggyBankQuestFinished()) {
        return;
    }
    SessionDataController* session = _sessionDataController.Get();
    if (session != nullptr) {
        // Counts the offer before it is capped. If 90 is offered to a bank at 2990, this counter
        // grows by 90, while the record and the animation counter below grow by 10.
        session->SetLastPiggyBankQuestGoldCollectTextAmount(
            session->LastPiggyBankQuestGoldCollectTextAmount() + goldAmount);
    }
    // Works on a copy, so the change takes effect when it is handed back through
    // SetPiggyBankQuestData. That has to happen before the check for a full bank below, which
    // reads the record again.
    PiggyBankQuestData record = user->GetPiggyBankQuestData();
    const int added = PiggyBankQuestRules::AddedAmount(record, goldAmount);
    record.CurrentGoldCollectAmount += added;
    user->SetPiggyBankQuestData(record);
    if (session != nullptr) {
        session->SetLastPiggyBankQuestGoldCollectAmount(session->LastPiggyBankQuestGoldCollectAmount() +
                                                        added);
    }
    // A bank that was full on entry has already returned, so reaching the requirement here means
    // this offer filled it. The analytics event therefore goes out once per filling, not once per
    // offer.
    if (IsPiggyBankQuestFinished()) {
        if (AnalyticsController* analytics = _analyticsController.Get()) {
            analytics->SendPiggyBankFullEvent();
        }
    }
}

void PiggyBankQuestController::ClaimPiggyBankQuestReward(const PiggyBankQuestReward& piggyBankQuestReward) {
    // Pays out the gold in the reward it is given and does not look at the bank's record, so a
    // second call with the same reward asks for the gold again.
    if (piggyBankQuestReward.GoldRewardAmount > 0) {
        if (CurrencyDataController* currency = _currencyDataController.Get()) {
            currency->EarnGoldFromPiggyBank(piggyBankQuestReward.GoldRewardAmount);
        }
    }
}

void PiggyBankQuestController::ShowPiggyBankQuestInfoPopup() {
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) {
        return;
    }
    using Self = PiggyBankQuestController;
    // The arguments are positional: the second and third are the record's purchase start and
    // purchase success callbacks, and these raise the events named for the popup's open and close.
    // The record's real open and close callbacks stay empty.
    popups->ShowPiggyBankQuestInfoPopup(std::make_shared<PiggyBankQuestInfoPopupArgs>(
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnPiggyBankQuestInfoContinue); }),
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnPiggyBankQuestInfoPopupOpen); }),
        WhileAlive(this,
                   [](Self& c) { VornActionExtension::SafeInvoke(c.OnPiggyBankQuestInfoPopupClose); })));
}

void PiggyBankQuestController::ShowPiggyBankQuestRewardPage() {
    PageController* pages = _pageController.Get();
    if (pages == nullptr) {
        return;
    }
    using Self = PiggyBankQuestController;
    // Here the last two arguments are the page's real open and close callbacks, unlike in the info
    // popup. The reward is fixed when the page is queued, and the page passes one back through the
    // first callback.
    pages->ShowPiggyBankQuestRewardPage(std::make_shared<PageArgs::PiggyBankQuestRewardPageArgs>(
        GetAppropriatePiggyBankQuestReward(),
        WhileAlive(this,
                   [](Self& c, const PiggyBankQuestReward& reward) {
                       VornActionExtension::SafeInvoke(c.OnPiggyBankQuestRewardPiggyBankOpen, reward);
                   }),
        WhileAlive(this, [](Self& c) { VornActionExtension::SafeInvoke(c.OnPiggyBankQuestRewardPageOpen); }),
        WhileAlive(this,
                   [](Self& c) { VornActionExtension::SafeInvoke(c.OnPiggyBankQuestRewardPageClose); })));
}

void PiggyBankQuestController::OnPurchaseItemSucceed(ProductTypes productType) {
    // Resets even a bank that is not yet full, since the product alone decides.
    if (productType == ProductTypes::PiggyBank) {
        ResetPiggyBankQuest();
    }
}

} // namespace Assets::Scripts
