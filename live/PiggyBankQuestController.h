#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "framework/models/ProductTypes.h"
#include "framework/models/RewardModels.h"
#include "player/model/QuestData.h"
#include "plugins/VornLog/VornLogController.h"

namespace Assets::Scripts {

class UserController;
class PageController;
class PopupController;
class ConfigController;
class PowerUpController;
class SessionDataController;
class CurrencyDataController;
class PurchaseController;
class AnalyticsController;

// The piggy bank's rules on a plain record.
struct PiggyBankQuestRules {
    static constexpr int kRequiredGoldCollectAmount = 3000;
    // Bank gold per gold coin of a checkpoint reward.
    static constexpr int kIncreaseGoldCollectAmountMultiplier = 30;
    static constexpr int kRewardGoldAmount = 3000;

    static bool IsFinished(const PiggyBankQuestData& data) {
        return data.CurrentGoldCollectAmount >= data.RequiredGoldCollectAmount;
    }
    // What an offer of `goldAmount` actually adds: the room left at most, nothing to a full bank.
    static int AddedAmount(const PiggyBankQuestData& data, int goldAmount);
};

// The piggy bank: checkpoint rewards put 30 times their gold into a bank of 3000. A full bank grants
// nothing by itself; buying the bank's product breaks it (the purchase grants the gold), the bank
// starts again empty and the menu shows the reward page. The progress lives in the player record.
class PiggyBankQuestController : public engine::Component {
public:
    using PiggyBankQuestReward = ::Assets::VornGames::Common::Scripts::PiggyBankQuestReward;

    engine::Event<> OnPiggyBankQuestInfoContinue;
    // A purchase of the bank started from the info popup.
    engine::Event<> OnPiggyBankQuestInfoPopupOpen;
    // A purchase of the bank succeeded while the info popup was open.
    engine::Event<> OnPiggyBankQuestInfoPopupClose;
    engine::Event<PiggyBankQuestReward> OnPiggyBankQuestRewardPiggyBankOpen;
    engine::Event<> OnPiggyBankQuestRewardPageOpen;
    engine::Event<> OnPiggyBankQuestRewardPageClose;

    bool IsPiggyBankQuestFinished() const;
    // Stores {0, 3000}.
    void ResetPiggyBankQuest();
    // Adds the bank's share of a granted checkpoint reward, up to the bank's size. The menu bar's text
    // counter takes the whole offer, its animation counter what was added; a full bank takes nothing.
    void IncreasePiggyBankQuestGoldCollectAmount(int goldAmount);
    bool IsPiggyBankQuestABActive() const { return true; }
    PiggyBankQuestReward GetAppropriatePiggyBankQuestReward() const {
        return {PiggyBankQuestRules::kRewardGoldAmount};
    }
    void ClaimPiggyBankQuestReward(const PiggyBankQuestReward& piggyBankQuestReward);

    bool ShouldShowPiggyBankQuestBarUI() const { return true; }
    bool ShouldShowPiggyBankQuestInfoPopup() const { return true; }
    void ShowPiggyBankQuestInfoPopup();
    bool ShouldShowPiggyBankQuestRewardPage() const { return IsPiggyBankQuestFinished(); }
    void ShowPiggyBankQuestRewardPage();

    // The purchase flow's success: a bought bank starts again empty; other products are ignored.
    void OnPurchaseItemSucceed(ProductTypes productType);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const PiggyBankQuestData& Record() const;

    engine::Handle<UserController> _userController;
    engine::Handle<PageController> _pageController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Handle<PurchaseController> _purchaseController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Subscription _purchaseSucceed;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "PiggyBankQuestController"};
};

} // namespace Assets::Scripts
