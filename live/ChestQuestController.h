#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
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

// The star chest's rules on a plain record: how many chests are full and what is left over.
struct StarChestQuestRules {
    static constexpr int kRequiredStarCollectAmount = 100;

    // Set up: the chest has a positive size.
    static bool IsInitialized(const StarChestQuestData& data) { return data.RequiredStarCollectAmount > 0; }
    static bool IsFinished(const StarChestQuestData& data) {
        return data.CurrentStarCollectAmount >= data.RequiredStarCollectAmount;
    }
    // Full chests waiting to be opened; none for a chest without a size.
    static int FillAmount(const StarChestQuestData& data);
    // The stars past the full chests, which the next chest starts with. A chest without a size keeps
    // every star it was given (a new record's -1 counts as none).
    static int RemainingCount(const StarChestQuestData& data);
    // The stars kept when one chest's page opens it: that chest's stars go, the full chests still
    // waiting for their pages stay in the record, so a restart between two pages finds them again.
    static int CountAfterOneChestOpened(const StarChestQuestData& data);
    // The chest of `tier`: 100 gold at tier 1, 200 at tier 2, and from tier 3 on 100 gold and one
    // hammer (draw <= 0.5) or swap; `draw` is uniform over [0, 1].
    static ::Assets::VornGames::Common::Scripts::ChestQuestReward RewardOfTier(int tier, float draw);
};

// The star-chest quest: every checkpoint gold coin of a game drops a star into a chest of 100; each
// full chest opens on a reward page in the menu, pays by its tier and raises the tier by one. The
// progress lives in the player record; the controller keeps nothing else.
class ChestQuestController : public engine::Component {
public:
    using ChestQuestReward = ::Assets::VornGames::Common::Scripts::ChestQuestReward;

    engine::Event<> OnStarChestQuestInfoContinue;
    engine::Event<> OnStarChestQuestInfoPopupOpen;
    engine::Event<> OnStarChestQuestInfoPopupClose;
    // After the opened chest's stars left the record, before its reward is granted.
    engine::Event<ChestQuestReward> OnStarChestQuestRewardChestOpen;
    engine::Event<> OnStarChestQuestRewardPageOpen;
    // Before the opener's own close callback.
    engine::Event<> OnStarChestQuestRewardPageClose;

    bool IsStarChestQuestInitialized() const;
    bool IsStarChestQuestFinished() const;
    int GetStarChestQuestFillAmount() const;
    int GetStarChestQuestRemainingCount() const;
    // Stores {remaining, 100}.
    void ResetStarChestQuest(int remaining);
    void ResetStarChestQuestIfNecessary();
    // Adds the stars of a granted checkpoint reward; the menu bar's two per-run counters take them too.
    void IncreaseStarChestQuestStarCollectAmount(int starAmount);
    bool IsStarChestQuestABActive() const { return true; }
    ChestQuestReward GetAppropriateStarChestQuestReward() const;
    // Raises the tier, then grants the gold and the power-up.
    void ClaimStarChestQuestReward(const ChestQuestReward& chestQuestReward);

    bool ShouldShowStarChestQuestBarUI() const { return IsStarChestQuestInitialized(); }
    bool ShouldShowStarChestQuestInfoPopup() const { return true; }
    void ShowStarChestQuestInfoPopup();
    bool ShouldShowStarChestQuestRewardPage() const { return IsStarChestQuestFinished(); }
    // Queues one reward page with the reward of the tier current now; the menu queues one per full
    // chest in a row, so every page of such a batch pays the same tier.
    void ShowStarChestQuestRewardPage(std::function<void()> onClose);

    // The reward page's tap on the closed chest: take this chest's stars out, tell the bar, grant.
    void OnStarChestQuestPageChestOpenCallback(const ChestQuestReward& chestQuestReward);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const StarChestQuestData& Record() const;

    engine::Handle<UserController> _userController;
    engine::Handle<PageController> _pageController;
    engine::Handle<PopupController> _popupController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<PowerUpController> _powerUpController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<CurrencyDataController> _currencyDataController;
    engine::Subscription _userDataLoaded;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "ChestQuestController"};
};

} // namespace Assets::Scripts
