#include "services/AdvertisementController.h"

#include "framework/config/SDKConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "framework/time/TimeController.h"
#include "player/UserController.h"
#include "services/GoogleUMPController.h"

namespace Assets::Scripts {

void AdvertisementController::BindInto(ControllerManager& registry) {
    registry.AdvertisementController = this;
}

void AdvertisementController::StartInitializeAdvertisement() {
    if (_startRoutine.IsSet()) {
        return;
    }
    ControllerManager* registry = ControllerManager::Instance();
    UserController* user = registry != nullptr ? registry->UserController.Get() : nullptr;
    const TimeController* time = registry != nullptr ? registry->TimeController.Get() : nullptr;
    if (user != nullptr && time != nullptr) {
        const int64_t now = time->GetClientUTCTimestampInSeconds();
        user->SetLastInterstitialWatchTimestamp(now);
        user->SetLastRewardedVideoWatchTimestamp(now);
    }
    _startRoutine = StartRoutine(InitializeAdvertisement(user != nullptr && user->GetSessionCount() == 1));
}

void AdvertisementController::ShowInterstitial(const std::string& /*interstitialShowLocation*/,
                                               std::function<void(bool)> onOpened,
                                               std::function<void(bool)> onClosed, BaseGoldBarUI*,
                                               BaseGameplaySceneController*) {
    if (onOpened) {
        onOpened(false);
    }
    if (onClosed) {
        onClosed(false);
    }
}

void AdvertisementController::ShowRewardedVideo(const std::string& /*rewardedVideoShowLocation*/,
                                                std::function<void(bool)> onOpened,
                                                std::function<void(bool)> onClosed) {
    if (onOpened) {
        onOpened(false);
    }
    if (onClosed) {
        onClosed(false);
    }
}

engine::Routine AdvertisementController::InitializeAdvertisement(bool firstRun) {
    ControllerManager* registry = ControllerManager::Instance();
    const SDKConfigController* sdk = registry != nullptr ? registry->SDKConfigController.Get() : nullptr;
    if (sdk == nullptr || !sdk->MaxSDKConfig.IsMaxEnabled) {
        co_return;
    }
    if (firstRun) {
        co_await engine::WaitForSecondsRealtime(kFirstRunStartDelaySeconds);
    } else {
        co_await engine::NextFrame();
    }
    registry = ControllerManager::Instance();
    const GoogleUMPController* ump = registry != nullptr ? registry->GoogleUMPController.Get() : nullptr;
    _hasUserConsent = ump != nullptr && ump->HasConsentForAds();
    _isInitialized = true;
}

} // namespace Assets::Scripts
