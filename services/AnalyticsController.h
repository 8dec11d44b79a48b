#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"
#include "framework/models/DailyGiftTypes.h"
#include "framework/models/PowerUpTypes.h"
#include "framework/registry/RegistryBoundController.h"
#include "platform/CloudBackend.h"
#include "services/ConsentStatus.h"

namespace Assets::Scripts {

// Created by the never-destroyed manager; binds itself into every new registry.
class AnalyticsController : public RegistryBoundController {
public:
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;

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

    // "firebase_initialized", without parameters, to the cloud analytics (the attribution SDK's half
    // joins once its controller is there).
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

    // The game's own events, to the cloud analytics; dropped while it is not initialised.
    // A block-number milestone ("reach_block_number_8192" ...), as the board names it.
    virtual void SendReachBlockNumberEvent(const std::string& eventName);
    // "level_start" / "daily_level_start" with "mini_game".
    virtual void SendLevelStartEvent(const std::string& gameName);
    virtual void SendDailyChallengeLevelStartEvent(const std::string& gameName);
    // "level_end" with "mini_game", "time", "collected_crystal", "score", "weekly_score";
    // "daily_level_end" with "mini_game", "time", "score".
    virtual void SendLevelEndEvent(const std::string& gameName, float time, int collected, int score,
                                   int weeklyScore);
    virtual void SendDailyChallengeLevelEndEvent(const std::string& gameName, float time, int score);
    // "total_play_{count}" at the listed play counts of the player record (1, 3, 5 ... 60).
    virtual void SendGameplayTotalPlayCountEvent();
    // Counts one more showing of first-play step 1, 2 or 3 in the player record, then
    // "tutorial_step_event" with "step" and "seen_count".
    virtual void SendTutorialStepEvent(int step);
    // "{name}_tutorial_completed".
    virtual void SendTutorialCompletedEvent(const std::string& name);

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

protected:
    void BindInto(ControllerManager& registry) override;

private:
    engine::Routine SendWhenFirebaseInitialized(std::string eventName,
                                                std::vector<platform::AnalyticsParameter> parameters = {});
    static void SendPlainEvent(const std::string& eventName);
    static void SendPowerUpEvent(std::string_view eventName, std::string_view gameParameterName,
                                 const std::string& gameId, PowerUpTypes powerUpType);
};

} // namespace Assets::Scripts
