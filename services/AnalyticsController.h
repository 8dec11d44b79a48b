#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "framework/models/DailyGiftTypes.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/models/ProductTypes.h"
#include "framework/registry/RegistryBoundController.h"
#include "platform/CloudBackend.h"
#include "services/ConsentStatus.h"

namespace Assets::Scripts {

// Created by the never-destroyed manager; binds itself into every new registry.
class AnalyticsController : public RegistryBoundController {
public:
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

    // The controller bound into the current registry, or nothing (no registry, or not bound yet).
    static AnalyticsController* Current();

    // "local_user_data_initialized", without parameters; dropped while the cloud backend is not
    // initialised.
    virtual void SendLocalUserDataInitializedEvent();
    // "signup", once per player record: only while the cloud backend is initialised and the record
    // says it was not sent yet, which it then marks.
    virtual void SendSignupEvent();
    // "firebase_token_initialized", without parameters, each time a sign-in flow got its token.
    virtual void SendFirebaseTokenInitializedEvent();
    // "change_nickname" with "old_name" and "new_name", after the server accepted a new nickname.
    virtual void SendChangeNicknameEvent(const std::string& oldName, const std::string& newName);
    // "button_clicked" with "button_name"; dropped while the cloud backend is not initialised.
    virtual void SenButtonClicked(const std::string& buttonName);

    // The power-up events: "minigame_type" (the game id in lower case) and "power_up_type" (the
    // type's name in lower case, "type1"), in that order; the weekly-challenge events name the first
    // parameter "game_id". Dropped while the cloud backend is not initialised.
    virtual void SendPowerUpUseEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromRewardedAdEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromGoldEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromCheckpointRewardedAdEvent(const std::string& gameId,
                                                              PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromInAppPurchaseEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromChestEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromDailyChallengeEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpEarnFromWeeklyChallengeEvent(const std::string& gameId, PowerUpTypes powerUpType);
    virtual void SendPowerUpInfiniteFromWeeklyChallengeEvent(const std::string& gameId,
                                                             PowerUpTypes powerUpType);

    // "firebase_initialized", without parameters, to the cloud analytics and the attribution SDK.
    virtual void SendFirebaseInitializedEvent();
    // "sliding_main_menu_scene_opened"; held back until the cloud backend is initialised.
    virtual void SendSlidingMainMenuSceneOpenedEvent();
    // The economy's events, without parameters, to the cloud analytics: "piggy_bank_full",
    // "daily_gift_claim_{type}" (the gift type's name in lower case, "onetimefree"),
    // "earn_gold_with_ad_panel_rewarded_ad", "earn_power_up_popup_earn_with_gold",
    // "crystal_popup_claim_x1", "crystal_popup_claim_x2", "leaderboard_home_click", "leaderboard_next_click",
    // "minigame_result_page_claim_x1_click" and "minigame_result_page_claim_x2_click".
    virtual void SendPiggyBankFullEvent();
    virtual void SendClaimDailyGiftEvent(DailyGiftTypes dailyGiftType);
    virtual void EarnGoldWithAdPanelEarnWithRewardedAdClickedEvent();
    virtual void EarnPowerUpWithGoldClickedEvent();
    virtual void CrystalPopupClaimX1ClickedEvent();
    virtual void LeaderboardHomeClickedEvent();
    virtual void LeaderboardNextClickedEvent();
    virtual void MinigameResultPageClaimX1ClickedEvent();
    virtual void MinigameResultPageClaimX2ClickedEvent();
    virtual void CrystalPopupClaimX2ClickedEvent();

    // A block-number milestone ("reach_block_number_8192" ...), as the board names it, to all three
    // sinks.
    virtual void SendReachBlockNumberEvent(const std::string& eventName);

    // The tracking status reports of the start-up send nothing.
    virtual void SendIDFAStatusEvent(ATTStatus) {}
    virtual void SendATTPopupResponseEvent(ATTStatus) {}

    // --- Advertisements and cross promotion ---------------------------------------------------------
    // Dropped while the cloud backend is not initialised, but for "ad_freeze", which waits for it.
    // "show_interstitial" or "show_rewarded".
    virtual void SendAdvertisementEvent(const std::string& state);
    // "{state}_{location}", the location in lower case.
    virtual void SendAdvertisementWithLocationEvent(const std::string& state,
                                                    const std::string& showLocation);
    // "rewarded_video" with "rewarded_video_show_location".
    virtual void SendRewardedVideoShowLocationEvent(const std::string& location);
    // "ad_impression" with the platform, the paying network, the unit, the format, the value and the
    // currency.
    virtual void SendAdImpressionEvent(const std::string& adPlatform, const std::string& adSource,
                                       const std::string& adUnitName, const std::string& adFormat,
                                       double revenue, const std::string& currency);
    // "vorn_total_revenue" / "vorn_ad_revenue" with the value in US dollars, to the cloud analytics and
    // the social SDK.
    virtual void SendVornTotalRevenueEvent(float revenueUsd);
    virtual void SendVornAdvertisementRevenueEvent(float revenueUsd);
    // The lifetime-value milestones "one_dollar" and "three_dollar", each once per player.
    virtual void SendTotalLifeTimeValueEvent();
    // "ad_freeze" with "ad_type", "network_name" and "creative_identifier".
    virtual void SendAdvertisementFreezeEvent(const std::string& adType, const std::string& networkName,
                                              const std::string& creativeIdentifier);
    // "cross_promo_show_{type}" / "cross_promo_click_{type}", the type name in lower case, and the
    // level-end popup's "cross_promo_show_{n}_level_end" / "cross_promo_click_{n}_level_end".
    virtual void SendCrossPromoShowedEvent(const std::string& typeName);
    virtual void SendCrossPromoClickedEvent(const std::string& typeName);
    virtual void SendCrossPromoLevelEndShowedEvent(int crossPromotionType);
    virtual void SendCrossPromoLevelEndClickedEvent(int crossPromotionType);

    // --- Sinks --------------------------------------------------------------------------------------
    // Each forwards to one sink, which drops the event while its SDK is not initialised.
    void SendFirebaseCustomEvent(const std::string& name,
                                 const std::vector<platform::AnalyticsParameter>& parameters = {});
    void SendFacebookCustomEvent(const std::string& name,
                                 const std::vector<platform::AnalyticsParameter>& parameters = {});
    void SendAppsFlyerCustomEvent(const std::string& name);

    // --- Milestones (once-only steps kept in the player record, stored before they are sent) --------
    // "retention{n}" on the n-th UTC day after registration, for n in 1-7, 10, 12, 14, 20, 25, 30.
    virtual void SendRetentionEvents();
    // "play_120_value_50/60/80" once 120 minutes were played and the lifetime value reached the step.
    virtual void SendPlayValueEvent();
    // "total_play_{count}" for the counts of the ladder, after the count was raised.
    virtual void SendGameplayTotalPlayCountEvent();
    // "checkpoint{tier}" below tier 16, "checkpoint_reached" with "reachedTier" from 16 on.
    virtual void SendCheckpointEvent(int checkpointTier);
    // Counts the tutorial step as shown, then "tutorial_step_event" with "step" and "seen_count".
    virtual void SendTutorialStepEvent(int step);
    // "total_crystal_{step}" for each reached step of the collected-amount ladder.
    virtual void SendMinigameTotalCrystalCollectCountEvent();
    // "vorn_total_revenue" with 70 % of a store revenue.
    virtual void SendVornInAppPurchaseRevenueEvent(float revenueUsd);
    // The report of a granted purchase (nothing for a restored one).
    void OnPurchaseItemSucceed(ProductTypes productType, const std::string& productId,
                               const std::string& transactionId, const std::string& receipt,
                               const std::string& currencyCode, double localPrice, float priceUsd,
                               bool isAlreadyPurchased);

    // --- Gameplay, screens and referrals (cloud analytics only unless said otherwise) ---------------
    virtual void SendLevelStartEvent(const std::string& miniGameName);               // waits
    virtual void SendDailyChallengeLevelStartEvent(const std::string& miniGameName); // waits
    virtual void SendLevelEndEvent(const std::string& gameId, float time, int collectedCrystal,
                                   int allTimeScore, int weeklyScore);
    virtual void SendDailyChallengeLevelEndEvent(const std::string& gameId, float time, int allTimeScore);
    virtual void SendTutorialCompletedEvent(const std::string& gameIdWithUnderline); // waits
    virtual void SendTutorialStartEvent(const std::string&) {}
    virtual void SendDailyChallengeWin1Event();
    virtual void SendDailyChallengeWin3Event();
    virtual void SendDailyChallengeWin10Event();
    virtual void SendDailyChallengeWin24Event();
    virtual void SendPurchaseRemoveAdsFromSettingsEvent();
    virtual void SendPurchaseRemoveAdsFromMenuSettingsEvent();
    virtual void SendPurchaseRemoveAdsFromMenuEvent();
    virtual void SendRateUsRateButtonClickedEvent();
    virtual void SendRateUsStarAmountClickedEvent(float starAmount);
    virtual void RevivePopupReviveWithGoldClickedEvent();
    virtual void RevivePopupReviveClickedEvent();
    virtual void ShopPageEarnFreeGoldClickedEvent();
    virtual void SendGameResultPageNextClickedEvent();
    virtual void SendGameResultPageHomeClickedEvent();
    virtual void SendReferralInvitationInstallEvent();
    virtual void SendReferralInvitationAcceptEvent();
    virtual void SendLobbySceneOpenedEvent();    // waits
    virtual void SendMainMenuSceneOpenedEvent(); // waits
    virtual void SendServerUserDataInitializedEvent();
    // "interstitial_show_90" / "interstitial_show_75" for exactly those counts.
    virtual void SendInterstitialShowCountEvent(int showCount);
    virtual void SendLevelFailedFromPiece(const std::string& pieceName);
    virtual void CrystalProgressRewardPageClaimX1ClickedEvent();
    virtual void CrystalProgressRewardPageClaimX2ClickedEvent();
    virtual void EarnPowerUpWithRewardedAdClickedEvent();
    virtual void MetaverseClickedEvent();
    virtual void LobbyMenuClickedEvent();
    virtual void MenuGamesClickedEvent();
    virtual void SendClaimPowerUpEvent(PowerUpTypes powerUpType);
    virtual void SendCrystalProgressRewardClaimDurationEvent(int crystalAmount, float duration);
    virtual void SendConnectionStatusEvent(const std::string& connectionName, const std::string& status);

protected:
    // Writes itself into the registry and follows its controllers: the sign-up event after each fetch of
    // the remote configuration (its first listener, ahead of the features that read the new values), and
    // the main menu's opening as each transition to it begins.
    void BindInto(ControllerManager& registry) override;
    void InitializeControllers() override;
    void OnDestroy() override;

private:
    // Sends to the cloud analytics now when it is ready, else once it is.
    void SendFirebaseWhenReady(std::string eventName,
                               std::vector<platform::AnalyticsParameter> parameters = {});
    // The same event name to the cloud analytics, the social SDK and the attribution SDK.
    void SendToAllSinks(const std::string& name, bool cloudWaits = false);
    void SendToCloudAndSocial(const std::string& name);
    void OnUserDataLoaded();
    void StartTimerEventsCycle();
    engine::Routine TimerEvent60Seconds();
    engine::Routine TimerEventsCycle();

    engine::Subscription _userDataLoaded;
    engine::Subscription _purchaseSucceeded;
    engine::Subscription _remoteConfigFetched;
    engine::Subscription _sceneChanging;
    bool _timersStarted = false;

    // Waits for the cloud backend (and then the given seconds more) and sends to it.
    engine::Routine SendWhenFirebaseInitialized(std::string eventName,
                                                std::vector<platform::AnalyticsParameter> parameters = {},
                                                double afterSeconds = 0.0);
    void SendPowerUpEvent(std::string_view eventName, std::string_view gameParameterName,
                          const std::string& gameId, PowerUpTypes powerUpType);
    // Event names and parameter values are lower-cased by the ASCII rules, whatever the locale.
    static std::string Lower(std::string text);
};

} // namespace Assets::Scripts
