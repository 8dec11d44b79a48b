#include "services/CrossPromotionController.h"

#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "player/NetworkController.h"
#include "player/UserController.h"
#include "services/AdvertisementController.h"
#include "services/CrossPromotionConfigController.h"

namespace Assets::Scripts {

namespace {

template <class T> T* From(engine::Handle<T> ControllerManager::*field) {
    ControllerManager* registry = ControllerManager::Instance();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

bool IsEnabled() {
    const CrossPromotionConfigController* config = From(&ControllerManager::CrossPromotionConfigController);
    return config != nullptr && config->CrossPromotionConfig.IsCrossPromotionEnabled;
}

int ShowInterstitialValue() {
    const ConfigController* config = From(&ControllerManager::ConfigController);
    return config != nullptr ? config->GetIntConfig(CrossPromotionController::kShowInterstitialKey) : 0;
}

} // namespace

void CrossPromotionController::Start() {
    if (ConfigController* config = From(&ControllerManager::ConfigController)) {
        _remoteConfigFetched =
            config->OnRemoteConfigFetched.Subscribe([this] { UpdateShouldShowCrossPromotionVideo(); });
    }
}

void CrossPromotionController::UpdateShouldShowCrossPromotionVideo() {
    ShouldShowCrossPromotionVideo = IsEnabled() && ShowInterstitialValue() > 0;
}

bool CrossPromotionController::IsCrossPromotionDailyInterstitialLoaded() const {
    const UserController* user = From(&ControllerManager::UserController);
    const NetworkController* network = From(&ControllerManager::NetworkController);
    const AdvertisementController* ads = From(&ControllerManager::AdvertisementController);
    if (user == nullptr || user->GetIsAdsRemoved()) {
        return false;
    }
    if (network == nullptr || !network->IsNetworkConnectionAvailable()) {
        return false;
    }
    if (ads == nullptr || !ads->IsMAXInitialized() || !ShouldShowCrossPromotionVideo || !IsEnabled()) {
        return false;
    }
    const int due = ShowInterstitialValue();
    return due > 0 && due == user->GetInterstitialShowCountPerDay() + 1;
}

void CrossPromotionController::ShowCrossPromotionDailyInterstitial() {
    if (!IsCrossPromotionDailyInterstitialLoaded() || IsCrossPromotionShowing) {
        return;
    }
    IsCrossPromotionShowing = true;
    OnCrossPromotionVideoOpened.Invoke(CrossPromotionTypes::Interstitial);
    if (AdvertisementController* ads = From(&ControllerManager::AdvertisementController)) {
        ads->TriggerOnInterstitialAdOpened();
    }
}

} // namespace Assets::Scripts
