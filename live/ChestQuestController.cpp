/*
 * Keeps a running star count in the player record and turns full chests into reward pages.
 * StarChestQuestRules does the arithmetic on a plain record, while the controller fetches that
 * record through its user handle, applies a rule and stores the result back. Stars come in through
 * IncreaseStarChestQuestStarCollectAmount and leave one chest at a time when the reward page
 * reports an opened chest, which also raises the tier and pays out. The handles are filled in
 * Start, and work that needs an empty one is skipped.
 */
#include "live/ChestQuestController.h"

#include <memory>

#include "engine/Runtime.h"
#include "framework/registry/ControllerManager.h"
#include "framework/session/SessionDataController.h"
#include "framework/ui/views/PageController.h"
#include "framework/ui/views/PopupController.h"
#include "live/StarChestQuestArgs.h"
#include "live/WhileAlive.h"
#include "player/CurrencyDataController.h"
#include "player/PowerUpController.h"
#include "player/UserController.h"
#include "plugins/VornExtensions/VornActionExtension.h"

namespace Assets::Scripts {

using Plugins::Vorn::VornExtensions::VornActionExtension;
using VornGames::Common::Scripts::ChestQuestReward;
using VornGames::Common::Scripts::PowerUpReward;
using VornGames::Common::Scripts::PowerUpTypes;

// Integer division drops the partly filled chest: 250 stars at size 100 give 2. The guard keeps a
// size of 0 out of the division and sends a count below one chest, negative ones included, to 0.
int StarChestQuestRules::FillAmount(const StarChestQuestData& data) {
    if (data.RequiredStarCollectAmount <= 0 ||
        data.CurrentStarCollectAmount < data.RequiredStarCollectAmount) {
        return 0;
    }
    return data.CurrentStarCollectAmount / data.RequiredStarCollectAmount;
}

// With a size of 100, 250 stars leave 50. Without a size there is nothing to divide by, so 30
// stars stay 30 and a negative count becomes 0.
int StarChestQuestRules::RemainingCount(const StarChestQuestData& data) {
    if (data.RequiredStarCollectAmount <= 0) {
        return data.CurrentStarCollectAmount > 0 ? data.CurrentStarCollectAmount : 0;
    }
    return data.CurrentStarCollectAmount % data.RequiredStarCollectAmount;
}

// Takes off one chest at a time rather than the whole remainder: 250 becomes 150, then 50. The
// size has to be tested as well, because a record of 0 stars and size 0 also passes IsFinished. A
// count short of a full chest, such as 70, comes back unchanged.
int StarChestQuestRules::CountAfterOneChestOpened(const StarChestQuestData& data) {
    if (IsInitialized(data) && IsFinished(data)) {
        return data.CurrentStarCollectAmount - data.RequiredStarCollectAmount;
    }
    return RemainingCount(data);
}

// Tiers 1 and 2 ignore `draw`; a draw of exactly 0.5 still gives Type1.
ChestQuestReward StarChestQuestRules::RewardOfTier(int tier, float draw) {
    switch (tier) {
    case 1:
        return {100, {}};
    case 2:
        return {200, {}};
    default:
        return {100, PowerUpReward{draw <= 0.5f ? PowerUpTypes::Type1 : PowerUpTypes::Type2, 1}};
    }
}

void ChestQuestController::Start() {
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
    // The chest is set up as soon as the record is there, so stars won before the menu first lays out
    // its bars land in a chest with a size and are kept.
    if (UserController* user = _userController.Get()) {
        // The record may be loaded before or after this Start, so both orders are handled. A later
        // load event does no harm to a chest that already has a size, since the reset then leaves
        // it alone.
        if (user->IsUserDataLoaded()) {
            ResetStarChestQuestIfNecessary();
        }
        _userDataLoaded = user->OnUserDataLoaded.Subscribe([this] { ResetStarChestQuestIfNecessary(); });
    }
}

// The subscribed lambda holds a raw `this`, so the subscription must end before the controller
// does.
void ChestQuestController::OnDestroy() {
    _userDataLoaded.Reset();
}

// The fallback is static because the method returns a reference, which has to outlive the call
// when there is no user controller.
const StarChestQuestData& ChestQuestController::Record() const {
    static const StarChestQuestData kMissing;
    UserController* user = _userController.Get();
    return user != nullptr ? user->GetStarChestQuestData() : kMissing;
}

bool ChestQuestController::IsStarChestQuestInitialized() const {
    return _userController && StarChestQuestRules::IsInitialized(Record());
}
bool ChestQuestController::IsStarChestQuestFinished() const {
    return StarChestQuestRules::IsFinished(Record());
}
int ChestQuestController::GetStarChestQuestFillAmount() const {
    return StarChestQuestRules::FillAmount(Record());
}
int ChestQuestController::GetStarChestQuestRemainingCount() const {
    return StarChestQuestRules::RemainingCount(Record());
}

void ChestQuestController::ResetStarChestQuest(int remaining) {
    if (UserController* user = _userController.Get()) {
        user->SetStarChestQuestData({remaining, StarChestQuestRules::kRequiredStarCollectAmount});
    }
}

// Gives a chest without a size the standard one and keeps its stars: {30, 0} becomes {30, 100} and
// {-1, 0} becomes {0, 100}. Calling it again changes nothing, so callers need not check first.
void ChestQuestController::ResetStarChestQuestIfNecessary() {
    if (_userController && !IsStarChestQuestInitialized()) {
        ResetStarChestQuest(GetStarChestQuestRemainingCount());
    }
}

void ChestQuestController::IncreaseStarChestQuestStarCollectAmount(int starAmount) {
    UserController* user = _userController.Get();
    if (user == nullptr) {
        return;
    }
    // The chest needs its size before stars are added, or the fill count would stay 0 whatever the
    // total.
    ResetStarChestQuestIfNecessary();
    SessionDataController* session = _sessionDataController.Get();
    if (session != nullptr) {
        session->SetLastStarChestQuestStarCollectTextAmount(
            session->LastStarChestQuestStarCollectTextAmount() + starAmount);
    }
    // Read only after the reset above, which may have just stored a new record; an earlier copy
    // would write the old size back.
    StarChestQuestData record = user->GetStarChestQuestData();
    record.CurrentStarCollectAmount += starAmount;
    user->SetStarChestQuestData(record);
    if (session != nullptr) {
        session->SetLastStarChestQuestStarCollectAmount(session->LastStarChestQuestStarCollectAmount() +
                                                        starAmount);
    }
}

// The draw is taken at every tier, and without a user controller the reward is that of tier 1.
ChestQuestReward ChestQuestController::GetAppropriateStarChestQuestReward() const {
    UserController* user = _userController.Get();
    const int tier = user != nullptr ? user->GetHighestStarChestQuestTier() : 1;
    return StarChestQuestRules::RewardOfTier(tier, GetRuntime().GetRandom().Value());
}

// The reward was settled when its page was requested, so raising the tier first affects only
// rewards chosen later. Gold and power-up are independent: each is granted if its amount is
// positive and its controller is there.
void ChestQuestController::ClaimStarChestQuestReward(const ChestQuestReward& chestQuestReward) {
    if (UserController* user = _userController.Get()) {
        user->SetHighestStarChestQuestTier(user->GetHighestStarChestQuestTier() + 1);
    }
    if (chestQuestReward.GoldRewardAmount > 0) {
        if (CurrencyDataController* currency = _currencyDataController.Get()) {
            currency->EarnGoldFromChest(chestQuestReward.GoldRewardAmount);
        }
    }
    const PowerUpReward& powerUp = chestQuestReward.PowerUpReward;
    if (powerUp.PowerUpAmount > 0) {
        if (PowerUpController* powerUps = _powerUpController.Get()) {
            powerUps->EarnPowerUpFromChest(powerUp.PowerUpType, powerUp.PowerUpAmount);
        }
    }
}

void ChestQuestController::ShowStarChestQuestInfoPopup() {
    PopupController* popups = _popupController.Get();
    if (popups == nullptr) {
        return;
    }
    // The three callbacks go in the order continue, open, close, and each just raises the matching
    // event of this controller.
    popups->ShowStarChestQuestInfoPopup(std::make_shared<StarChestQuestInfoPopupArgs>(
        WhileAlive(
            this,
            [](ChestQuestController& c) { VornActionExtension::SafeInvoke(c.OnStarChestQuestInfoContinue); }),
        WhileAlive(this,
                   [](ChestQuestController& c) {
                       VornActionExtension::SafeInvoke(c.OnStarChestQuestInfoPopupOpen);
                   }),
        WhileAlive(this, [](ChestQuestController& c) {
            VornActionExtension::SafeInvoke(c.OnStarChestQuestInfoPopupClose);
        })));
}

void ChestQuestController::ShowStarChestQuestRewardPage(std::function<void()> onClose) {
    PageController* pages = _pageController.Get();
    if (pages == nullptr) {
        return;
    }
    // The reward is picked here, at the time of the request, and the page hands it back when the
    // chest is opened.
    pages->ShowStarChestQuestRewardPage(std::make_shared<PageArgs::StarChestQuestRewardPageArgs>(
        GetAppropriateStarChestQuestReward(),
        WhileAlive(this,
                   [](ChestQuestController& c, const ChestQuestReward& reward) {
                       c.OnStarChestQuestPageChestOpenCallback(reward);
                   }),
        WhileAlive(this,
                   [](ChestQuestController& c) {
                       VornActionExtension::SafeInvoke(c.OnStarChestQuestRewardPageOpen);
                   }),
        [self = engine::Handle<ChestQuestController>(this), onClose = std::move(onClose)] {
            // Written out by hand because the two halves differ: the event needs a living
            // controller, while the opener's `onClose` has to run even if the controller is gone.
            if (ChestQuestController* alive = self.Get()) {
                VornActionExtension::SafeInvoke(alive->OnStarChestQuestRewardPageClose);
            }
            VornActionExtension::SafeInvoke(onClose);
        }));
}

void ChestQuestController::OnStarChestQuestPageChestOpenCallback(const ChestQuestReward& chestQuestReward) {
    // The reduced count is stored first, so a listener of the event below already reads the new
    // state: with 230 stars it finds 130 and one full chest left.
    ResetStarChestQuest(StarChestQuestRules::CountAfterOneChestOpened(Record()));
    VornActionExtension::SafeInvoke(OnStarChestQuestRewardChestOpen, chestQuestReward);
    ClaimStarChestQuestReward(chestQuestReward);
}

} // namespace Assets::Scripts
