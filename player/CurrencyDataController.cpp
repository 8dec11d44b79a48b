/*
 * Routes gold gains and spending to the user controller and records them in the support log. The
 * public earn methods differ only in the source label they pass to EarnGold, and the consume
 * methods share ConsumeGold. Start has to run first, because without a user controller gains are
 * dropped and spending is refused.
 */
#include "player/CurrencyDataController.h"

#include <fmt/format.h>

#include "framework/registry/ControllerManager.h"
#include "framework/support_log/SupportLogController.h"
#include "player/UserController.h"

namespace Assets::Scripts {

void CurrencyDataController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance()) {
        _userController = registry->UserController;
        _supportLogController = registry->SupportLogController;
    }
}

void CurrencyDataController::EarnGoldFromGameplay(int goldAmount) {
    EarnGold("Gameplay", goldAmount);
}
void CurrencyDataController::EarnGoldFromInAppPurchase(int goldAmount) {
    EarnGold("In App Purchase", goldAmount);
}
void CurrencyDataController::EarnGoldFromRewarded(int goldAmount) {
    EarnGold("Rewarded", goldAmount);
}
void CurrencyDataController::EarnGoldFromChest(int goldAmount) {
    EarnGold("Chest", goldAmount);
}
void CurrencyDataController::EarnGoldFromAdBreak(int goldAmount) {
    EarnGold("Ad Break", goldAmount);
}
void CurrencyDataController::EarnGoldFromPiggyBank(int goldAmount) {
    EarnGold("Piggy Bank", goldAmount);
}
void CurrencyDataController::EarnGoldFromWeeklyChallenge(int goldAmount) {
    EarnGold("Weekly Challenge", goldAmount);
}

bool CurrencyDataController::ConsumeGoldInMinigame(int goldAmount) {
    return ConsumeGold(goldAmount);
}
bool CurrencyDataController::ConsumeGoldInCommon(int goldAmount) {
    return ConsumeGold(goldAmount);
}

void CurrencyDataController::EarnGold(std::string_view source, int goldAmount) {
    UserController* user = _userController.Get();
    // Zero and negative amounts stop here without a log line, so an earn call cannot lower the
    // balance.
    if (goldAmount <= 0 || user == nullptr) {
        return;
    }
    // Logged before the change, so the line shows the old balance: earning 50 on top of 100 logs
    // 100 and 50. The source appears only in this text.
    SupportLog(fmt::format("Earn Gold From {} -> User Gold Amount: {} - Earn Gold Amount: {}", source,
                           user->GetGold(), goldAmount));
    user->EarnGold(goldAmount);
}

bool CurrencyDataController::ConsumeGold(int goldAmount) {
    UserController* user = _userController.Get();
    // False covers a non-positive amount and a missing user as well as too little gold, so callers
    // cannot tell these apart.
    if (goldAmount <= 0 || user == nullptr) {
        return false;
    }
    // The spend line names the amount as the earn lines do; its wording is kept as it stands.
    SupportLog(fmt::format("Consume Gold In Minigame -> User Gold Amount: {} - Earn Gold Amount: {}",
                           user->GetGold(), goldAmount));
    // Comes after the log line, so refused attempts are recorded too: with 30 gold and a price of
    // 50, the log gets 30 and 50 and nothing is taken. A balance equal to the amount is enough.
    if (user->GetGold() < goldAmount) {
        return false;
    }
    user->ConsumeGold(goldAmount);
    return true;
}

void CurrencyDataController::SupportLog(std::string_view message) const {
    // Without a support log the message is dropped and the gold change still goes ahead.
    if (SupportLogController* supportLog = _supportLogController.Get()) {
        supportLog->Log(message, typeid(CurrencyDataController), SupportLogType::INFO);
    }
}

} // namespace Assets::Scripts
