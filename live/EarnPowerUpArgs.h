/*
 * Carries what the popup needs from the game, namely the power-up type, the gold bar and the
 * callbacks, and passes that record by shared pointer to the popup queue.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/Handle.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/ui/views/PopupController.h"
#include "framework/ui/views/ViewArgs.h"

// What opens the popup that sells a power-up.
// The queue's Show... calls of these records are defined here, where the records are complete.
namespace Assets::Scripts {

class BaseGoldBarUI;
class GoldBarUI;

using VornGames::Common::Scripts::PowerUpTypes;

class EarnPowerUpPopupArgs : public PopupArgs {
public:
    // The earn callbacks come before the open and close ones here, although the last two go to the
    // base record. An Action left out stays empty, and the popup tests the earn callbacks before
    // it runs them.
    EarnPowerUpPopupArgs(PowerUpTypes powerUpType = {}, engine::Handle<BaseGoldBarUI> goldBarUI = {},
                         Action onEarnPowerUpWithRewardedAd = {}, Action onEarnPowerUpWithGold = {},
                         Action onPopupOpen = {}, Action onPopupClose = {})
        : PopupArgs(std::move(onPopupOpen), std::move(onPopupClose)), PowerUpType(powerUpType),
          GoldBarUI(goldBarUI), OnEarnPowerUpWithRewardedAd(std::move(onEarnPowerUpWithRewardedAd)),
          OnEarnPowerUpWithGold(std::move(onEarnPowerUpWithGold)) {}
    VornGames::Common::Scripts::PowerUpTypes PowerUpType{};
    // May be empty: the popup resolves it and checks for null before each call on the bar.
    engine::Handle<BaseGoldBarUI> GoldBarUI;
    Action OnEarnPowerUpWithRewardedAd;
    Action OnEarnPowerUpWithGold;
};

inline void PopupController::ShowEarnPowerUpPopup(std::shared_ptr<EarnPowerUpPopupArgs> args) {
    Queue("ShowEarnPowerUpPopup", _earnPowerUpPopup, std::move(args));
}

} // namespace Assets::Scripts
