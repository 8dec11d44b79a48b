#pragma once

#include <functional>
#include <string>

#include "engine/Routine.h"
#include "framework/registry/RegistryBoundController.h"

namespace Assets::Scripts {

class BaseGoldBarUI;
class BaseGameplaySceneController;

// Created by the never-destroyed manager; binds itself into every new registry.
//
// Its start-up: once per run it stamps the player's last interstitial and rewarded-video watch times
// with the current second and, when the ad SDK is enabled, starts it after 60 s of real time on the
// player's first run (one frame otherwise), telling it whether the player consented to ads: only a
// granted consent counts; no answer, an error or a refusal is "not given".
class AdvertisementController : public RegistryBoundController {
public:
    static constexpr double kFirstRunStartDelaySeconds = 60.0;

    void StartInitializeAdvertisement();
    bool IsAppOpenLoaded() const { return false; }

    // Asks for an interstitial at the named placement. `onClosed` runs exactly once: with true after a
    // shown advertisement has closed, with false at once when none can be shown (`onOpened(false)`
    // then runs first). No ad network is linked into this build, so none can be shown yet.
    virtual void ShowInterstitial(const std::string& interstitialShowLocation,
                                  std::function<void(bool)> onOpened, std::function<void(bool)> onClosed,
                                  BaseGoldBarUI* baseGoldBarUI = nullptr,
                                  BaseGameplaySceneController* gameplaySceneController = nullptr);

    // Rewarded videos. `onClosed` gets true when the reward was earned. No ad network is linked into this
    // build, so none is ever loaded: both callbacks get false at once.
    virtual bool IsRewardedVideoLoaded() const { return false; }
    virtual void ShowRewardedVideo(const std::string& rewardedVideoShowLocation,
                                   std::function<void(bool)> onOpened, std::function<void(bool)> onClosed);

    bool IsAdvertisementInitialized() const { return _isInitialized; }
    // The consent the ad SDK was started with.
    bool HasUserConsent() const { return _hasUserConsent; }

protected:
    void BindInto(ControllerManager& registry) override;

private:
    engine::Routine InitializeAdvertisement(bool firstRun);

    engine::RoutineHandle _startRoutine;
    bool _isInitialized = false;
    bool _hasUserConsent = false;
};

} // namespace Assets::Scripts
