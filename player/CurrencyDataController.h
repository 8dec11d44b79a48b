#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace Assets::Scripts {

class UserController;
class SupportLogController;

// The gold entry point of the game: one earn operation per source of gold and the spend operations.
// Each writes its support-log line (the balance before and the amount) before the balance changes;
// amounts of 0 or less do nothing and write nothing.
class CurrencyDataController : public engine::Component {
public:
    // Gold collected in play and the plain claim of a checkpoint or stage reward.
    void EarnGoldFromGameplay(int goldAmount);
    void EarnGoldFromInAppPurchase(int goldAmount);
    // Rewarded-video gold: doubled reward claims, the scene's rewarded gold, the shop's free gold.
    void EarnGoldFromRewarded(int goldAmount);
    // The star-chest quest and the daily-challenge rewards.
    void EarnGoldFromChest(int goldAmount);
    void EarnGoldFromAdBreak(int goldAmount);
    void EarnGoldFromPiggyBank(int goldAmount);
    void EarnGoldFromWeeklyChallenge(int goldAmount);

    // True when the balance covered the amount and it was taken. The line is written also when the
    // balance is too small; then nothing changes.
    bool ConsumeGoldInMinigame(int goldAmount);
    bool ConsumeGoldInCommon(int goldAmount);

protected:
    void Start() override;

private:
    void EarnGold(std::string_view source, int goldAmount);
    bool ConsumeGold(int goldAmount);
    void SupportLog(std::string_view message) const;

    engine::Handle<UserController> _userController;
    engine::Handle<SupportLogController> _supportLogController;
};

} // namespace Assets::Scripts
