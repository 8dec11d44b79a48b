#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "framework/models/ProductTypes.h"
#include "player/model/User.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/CoinDTOs.h"
#include "player/model/dto/PowerUpDTOs.h"
#include "player/model/dto/SessionDTOs.h"
#include "plugins/VornLog/VornLogController.h"

namespace platform {
class PreferenceStore;
}

namespace Assets::Scripts {

class FirebaseController;
class AuthenticationController;
class NetworkController;
class TimeController;
class AnalyticsController;
class ConfigController;
class SceneLoadingController;
class SupportLogController;
class SessionDataController;
class PiggyBankQuestController;

// Owner of the player record. InitUser loads it from the secure preference "current_user" (or
// creates it on a first start), repairs missing defaults, runs the daily and weekly resets and counts
// the session; from then on every change goes through an accessor here and the whole record is
// written back to the store at once.
//
// Accessor rules: GetX returns field X; SetX stores it and saves the record; a setter with a guard
// returns without storing or saving when it refuses a value; IncreaseX adds through SetX, so the
// guard and the save apply; AddX (lifetime values) adds and saves; ResetX stores 0 (or a new
// sub-record) and saves. Events are raised after the save. Sub-records and lists are handed out by
// reference: change them in place, then store them back through their setter.
//
// Before InitUser the controller holds a placeholder record with the defaults: reads answer those,
// changes stay in memory and are never written, so nothing can overwrite the stored record.
//
// The record holds secrets (the sign-in keys, the third-party token): nothing here logs it.
class UserController : public engine::Component {
public:
    using PowerUpData = ::Assets::VornGames::Common::Scripts::PowerUpData;
    using PowerUpTypes = ::Assets::VornGames::Common::Scripts::PowerUpTypes;
    using PowerUpUsageData = ::Assets::VornGames::Common::Scripts::PowerUpUsageData;
    using DailyGiftDataDTO = Model::DTO::Reward::DailyGiftDataDTO;
    using PowerUpLimitDataDTO = Model::DTO::PowerUp::PowerUpLimitDataDTO;
    using MinigameHighScoresDTO = Model::DTO::Minigame::MinigameHighScoresDTO;
    using WeeklyMinigameLeaderboardHighScoresDTO =
        Model::DTO::Minigame::WeeklyMinigameLeaderboardHighScoresDTO;
    using WeeklyMinigameLeaderboardDataDTO = Model::DTO::Account::WeeklyMinigameLeaderboardDataDTO;
    using WeeklyMinigameLeaderboardRewardDTO = Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO;
    using AllTimeMinigameLeaderboardDTO = Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDTO;
    using WeeklyMinigameLeaderboardDTO = Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO;

    static constexpr const char* kUserDataKey = "current_user";
    // A stored record that cannot be read is kept under this prefix plus the client UTC second.
    static constexpr const char* kCorruptUserDataKeyPrefix = "current_user_corrupt_";
    static constexpr int kDefaultPiggyBankRequiredGoldCollectAmount = 3000;

    // --- Events ----------------------------------------------------------------------------------------
    engine::Event<> OnUserDataLoaded;  // once per InitUser, when the record is in place
    engine::Event<bool> OnUserBlocked; // when the blocked flag changes
    engine::Event<const std::string&> OnNicknameChanged;
    engine::Event<const std::string&> OnCountryCodeChanged;
    engine::Event<const std::string&> OnCurrentRegionUpdated;
    engine::Event<int, int> OnCrystalUpdated;          // delta, total
    engine::Event<int, int> OnCollectedCrystalUpdated; // delta, total
    engine::Event<int, int> OnGoldUpdated;             // delta, total
    engine::Event<> OnPetNameChanged;
    engine::Event<> OnEquippedPetChanged;
    engine::Event<> OnPetInventoryUpdated;
    engine::Event<> OnIsFreeBronzeEggClaimableUpdated;
    engine::Event<> OnUserAuthFlowCompleted;

    // --- Start-up and persistence ---------------------------------------------------------------------
    // The preference store the record lives in: the application's one store, required before
    // InitUser.
    void UsePreferenceStore(platform::PreferenceStore& store) { _store = &store; }
    // The store the record lives in (null before InitUser when none was given); the saved games
    // share it, so a wipe of the record takes them along.
    platform::PreferenceStore* GetPreferenceStore() const { return _store; }
    // The version recorded by a first start; the build's version unless set.
    void SetApplicationVersion(std::string version) { _applicationVersion = std::move(version); }

    void InitUser(std::function<void()> onInitializeUser);
    // Writes the whole record under "current_user". The argument has no effect.
    void SaveUserDataToLocal(bool forceSave = false);
    void CheckDefaultVariables();
    // The cloud backend's user id of the signed-in account; empty when there is none.
    std::string GetUserId() const;
    void InitializeVariables();
    void InitHashes() {}
    void InvokeActionAfterGivenTime(double waitTime, std::function<void()> action);

    bool IsFirstOpening() const { return _isFirstOpening; }
    bool IsUserDataLoaded() const { return _isUserDataLoaded; }
    bool IsUserAuthFlowCompleted() const { return _isUserAuthFlowCompleted; }

    // --- Texts -----------------------------------------------------------------------------------------
    const std::string& GetFirstApplicationVersion() const { return _localUserData.FirstOpenVersion; }
    const std::string& GetFacebookId() const { return _localUserData.FacebookId; }
    void SetFacebookId(std::string value) { Store(&User::FacebookId, std::move(value)); }
    const std::string& GetAppleId() const { return _localUserData.AppleId; }
    void SetAppleId(std::string value) { Store(&User::AppleId, std::move(value)); }
    const std::string& GetGoogleId() const { return _localUserData.GoogleId; }
    void SetGoogleId(std::string value) { Store(&User::GoogleId, std::move(value)); }
    const std::string& GetAdvertisementId() const { return _localUserData.AdvertisementId; }
    void SetAdvertisementId(std::string value) { Store(&User::AdvertisementId, std::move(value)); }
    const std::string& GetThirdPartyId() const { return _localUserData.ThirdPartyId; }
    void SetThirdPartyId(std::string value) { Store(&User::ThirdPartyId, std::move(value)); }
    const std::string& GetThirdPartyJwt() const { return _localUserData.ThirdPartyJwt; }
    void SetThirdPartyJwt(std::string value) { Store(&User::ThirdPartyJwt, std::move(value)); }
    const std::string& GetNickname() const { return _localUserData.Nickname; }
    void SetNickname(std::string value); // raises OnNicknameChanged
    const std::string& GetCountryCode() const { return _localUserData.CountryCode; }
    void SetCountryCode(std::string value); // raises OnCountryCodeChanged
    const std::string& GetCountry() const { return _localUserData.Country; }
    void SetCountry(std::string value) { Store(&User::Country, std::move(value)); }
    const std::string& GetTimezone() const { return _localUserData.Timezone; }
    void SetTimezone(std::string value) { Store(&User::Timezone, std::move(value)); }
    const std::string& GetEquippedPetId() const { return _localUserData.EquippedPetId; }
    void SetEquippedPetId(std::string value); // raises OnEquippedPetChanged
    const std::string& GetCurrentRegionId() const { return _localUserData.CurrentRegionId; }
    void SetCurrentRegionId(std::string value); // raises OnCurrentRegionUpdated
    const std::string& GetLastOpenSceneName() const { return _localUserData.LastOpenSceneName; }
    void SetLastOpenSceneName(std::string value) { Store(&User::LastOpenSceneName, std::move(value)); }
    // Keeps the last scene name as each scene change begins (the scene transition's SceneChanging), for as
    // long as this controller lives.
    void FollowSceneChanges(engine::Event<const std::string&, const std::string&>& sceneChanging);

    // Nickname helpers. A generated default is "Pet" and five digits.
    bool IsNicknameSet() const { return !_localUserData.Nickname.empty(); }
    bool IsNicknameChanged() const;
    // Stores "Pet" + CustomRandom(seed).NextRange(10000, 99999), without raising OnNicknameChanged.
    void SetNicknameWithCustomRandom(int64_t seed);

    // --- Integers --------------------------------------------------------------------------------------
    int GetSessionCount() const { return _localUserData.SessionCount; }
    void IncreaseSessionCount() { Store(&User::SessionCount, PlusOne(_localUserData.SessionCount)); }
    int GetRequiredIosVersion() const { return _localUserData.RequiredIosVersion; }
    void SetRequiredIosVersion(int value) { Store(&User::RequiredIosVersion, value); }
    int GetRequiredAndroidVersion() const { return _localUserData.RequiredAndroidVersion; }
    void SetRequiredAndroidVersion(int value) { Store(&User::RequiredAndroidVersion, value); }
    // The gold balance; SetGold and the ledger below change it.
    int GetGold() const { return _localUserData.GoldAmount; }

    int GetDailyReviveWithAdUsageCount() const { return _localUserData.DailyReviveWithAdUsageCount; }
    void SetDailyReviveWithAdUsageCount(int value) {
        StoreIf(value >= 0, &User::DailyReviveWithAdUsageCount, value);
    }
    void IncreaseDailyReviveWithAdUsageCount() {
        SetDailyReviveWithAdUsageCount(PlusOne(GetDailyReviveWithAdUsageCount()));
    }
    int GetHighestStarChestQuestTier() const { return _localUserData.HighestStarChestQuestTier; }
    void SetHighestStarChestQuestTier(int value) {
        StoreIf(value >= 1, &User::HighestStarChestQuestTier, value);
    }
    int GetMaxReachTier() const { return _localUserData.MaxReachTier; }
    void SetMaxReachTier(int value) { StoreIf(value >= 0, &User::MaxReachTier, value); }
    int GetHighestScoreRewardProgressTier() const { return _localUserData.HighestScoreRewardProgressTier; }
    void SetHighestScoreRewardProgressTier(int value) {
        StoreIf(value >= 1, &User::HighestScoreRewardProgressTier, value);
    }
    int GetMaxPassedScoreRewardProgressTier() const {
        return _localUserData.MaxPassedScoreRewardProgressTier;
    }
    void SetMaxPassedScoreRewardProgressTier(int value) {
        StoreIf(value >= 0, &User::MaxPassedScoreRewardProgressTier, value);
    }
    int GetHighestStageRewardProgressCheckpointTier() const {
        return _localUserData.HighestStageRewardProgressCheckpointTier;
    }
    void SetHighestStageRewardProgressCheckpointTier(int value) {
        StoreIf(value >= 1, &User::HighestStageRewardProgressCheckpointTier, value);
    }
    int GetMaxPassedStageRewardProgressTier() const {
        return _localUserData.MaxPassedStageRewardProgressTier;
    }
    void SetMaxPassedStageRewardProgressTier(int value) {
        StoreIf(value >= 0, &User::MaxPassedStageRewardProgressTier, value);
    }
    int GetFindBundleAlgorithmCount1() const { return _localUserData.FindBundleAlgorithmCount1; }
    void SetFindBundleAlgorithmCount1(int value) { Store(&User::FindBundleAlgorithmCount1, value); }

    int64_t GetClaimDailyReviveWithAdNextResetTimestamp() const {
        return _localUserData.ClaimDailyReviveWithAdNextResetTimestamp;
    }
    void SetClaimDailyReviveWithAdNextResetTimestamp(int64_t value) {
        Store(&User::ClaimDailyReviveWithAdNextResetTimestamp, value);
    }
    int64_t GetShowWelcomeOfferPopupNextTimestamp() const {
        return _localUserData.ShowWelcomeOfferPopupNextTimestamp;
    }
    void SetShowWelcomeOfferPopupNextTimestamp(int64_t value) {
        Store(&User::ShowWelcomeOfferPopupNextTimestamp, value);
    }
    int64_t GetWelcomeOfferFinishTimestamp() const { return _localUserData.WelcomeOfferFinishTimestamp; }
    void SetWelcomeOfferFinishTimestamp(int64_t value) { Store(&User::WelcomeOfferFinishTimestamp, value); }
    int64_t GetRegisterTimestamp() const { return _localUserData.RegisterTimestamp; }
    void SetRegisterTimestamp(int64_t value) { Store(&User::RegisterTimestamp, value); }
    int64_t GetLastLoginTimestamp() const { return _localUserData.LastLoginTimestamp; }
    void SetLastLoginTimestamp(int64_t value) { Store(&User::LastLoginTimestamp, value); }
    int64_t GetLastPurchaseTimestamp() const { return _localUserData.LastPurchaseTimestamp; }
    void SetLastPurchaseTimestamp(int64_t value) { Store(&User::LastPurchaseTimestamp, value); }
    int64_t GetLastInterstitialWatchTimestamp() const {
        return _localUserData.LastInterstitialWatchTimestamp;
    }
    void SetLastInterstitialWatchTimestamp(int64_t value) {
        Store(&User::LastInterstitialWatchTimestamp, value);
    }
    void IncreaseLastInterstitialWatchTimestamp(int64_t seconds) {
        SetLastInterstitialWatchTimestamp(GetLastInterstitialWatchTimestamp() + seconds);
    }
    int64_t GetLastRewardedVideoWatchTimestamp() const {
        return _localUserData.LastRewardedVideoWatchTimestamp;
    }
    void SetLastRewardedVideoWatchTimestamp(int64_t value) {
        Store(&User::LastRewardedVideoWatchTimestamp, value);
    }
    void IncreaseLastRewardedVideoWatchTimestamp(int64_t seconds) {
        SetLastRewardedVideoWatchTimestamp(GetLastRewardedVideoWatchTimestamp() + seconds);
    }
    int64_t GetInterstitialShowCountPerDayCheckDay() const {
        return _localUserData.InterstitialShowCountPerDayCheckDay;
    }
    void SetInterstitialShowCountPerDayCheckDay(int64_t value) {
        Store(&User::InterstitialShowCountPerDayCheckDay, value);
    }
    int GetInterstitialShowCountPerDay() const { return _localUserData.InterstitialShowCountPerDay; }
    void SetInterstitialShowCountPerDay(int value) { Store(&User::InterstitialShowCountPerDay, value); }
    void IncreaseInterstitialShowCountPerDay() {
        SetInterstitialShowCountPerDay(PlusOne(GetInterstitialShowCountPerDay()));
    }

    int64_t GetLastWeeklyMinigameLeaderboardHighScoresResetTimestamp() const {
        return _localUserData.LastWeeklyMinigameLeaderboardHighScoresResetTimestamp;
    }
    void SetLastWeeklyMinigameLeaderboardHighScoresResetTimestamp(int64_t value) {
        Store(&User::LastWeeklyMinigameLeaderboardHighScoresResetTimestamp, value);
    }
    int64_t GetLastDailyGiftDataResetTimestamp() const {
        return _localUserData.LastDailyGiftDataResetTimestamp;
    }
    void SetLastDailyGiftDataResetTimestamp(int64_t value) {
        Store(&User::LastDailyGiftDataResetTimestamp, value);
    }
    int64_t GetLastPowerUpLimitDataResetTimestamp() const {
        return _localUserData.LastPowerUpLimitDataResetTimestamp;
    }
    void SetLastPowerUpLimitDataResetTimestamp(int64_t value) {
        Store(&User::LastPowerUpLimitDataResetTimestamp, value);
    }
    int64_t GetLastWeeklyMinigameLeaderboardDataResetTimestamp() const {
        return _localUserData.LastWeeklyMinigameLeaderboardDataResetTimestamp;
    }
    void SetLastWeeklyMinigameLeaderboardDataResetTimestamp(int64_t value) {
        Store(&User::LastWeeklyMinigameLeaderboardDataResetTimestamp, value);
    }

    int GetLastPlayValueSendPrice() const { return _localUserData.LastPlayValueSendPrice; }
    void SetLastPlayValueSendPrice(int value) { Store(&User::LastPlayValueSendPrice, value); }
    int GetTotalPlayTime() const { return _localUserData.TotalPlayTime; }
    void SetTotalPlayTime(int value) { Store(&User::TotalPlayTime, value); }
    int64_t GetFirstOpenTimestamp() const { return _localUserData.FirstOpenTimestamp; }
    void SetFirstOpenTimestamp(int64_t value) { Store(&User::FirstOpenTimestamp, value); }
    int GetLastRetentionSendDay() const { return _localUserData.LastRetentionSendDay; }
    void SetLastRetentionSendDay(int value) { Store(&User::LastRetentionSendDay, value); }
    int GetLastPlayTimeSendMinutes() const { return _localUserData.LastPlayTimeSendMinutes; }
    void SetLastPlayTimeSendMinutes(int value) { Store(&User::LastPlayTimeSendMinutes, value); }

    int GetMinigameTotalPlayCount() const { return _localUserData.MinigameTotalPlayCount; }
    void SetMinigameTotalPlayCount(int value) { Store(&User::MinigameTotalPlayCount, value); }
    void IncreaseMinigameTotalPlayCount() { SetMinigameTotalPlayCount(PlusOne(GetMinigameTotalPlayCount())); }
    // Games finished today (device-local day); the getter and the increase first start a new day at 0.
    int GetDailyMinigameTotalPlayCount();
    void SetDailyMinigameTotalPlayCount(int value) { Store(&User::DailyMinigameTotalPlayCount, value); }
    void IncreaseDailyMinigameTotalPlayCount();
    // Stores 0 and leaves the reset day.
    void ResetDailyMinigameTotalPlayCount() { SetDailyMinigameTotalPlayCount(0); }
    int64_t GetLastDailyMinigameTotalPlayCountResetDay() const {
        return _localUserData.LastDailyMinigameTotalPlayCountResetDay;
    }
    void SetLastDailyMinigameTotalPlayCountResetDay(int64_t value) {
        Store(&User::LastDailyMinigameTotalPlayCountResetDay, value);
    }
    int GetMinigameTotalGoldCollectCount() const { return _localUserData.MinigameTotalGoldCollectCount; }
    void SetMinigameTotalGoldCollectCount(int value) { Store(&User::MinigameTotalGoldCollectCount, value); }
    // Any sign.
    void IncreaseMinigameTotalGoldCollectCount(int amount) {
        SetMinigameTotalGoldCollectCount(GetMinigameTotalGoldCollectCount() + amount);
    }
    int GetLastMinigameTotalGoldCollectSendCount() const {
        return _localUserData.LastMinigameTotalGoldCollectSendCount;
    }
    void SetLastMinigameTotalGoldCollectSendCount(int value) {
        Store(&User::LastMinigameTotalGoldCollectSendCount, value);
    }
    int GetLastLifeTimeValueSendPrice() const { return _localUserData.LastLifeTimeValueSendPrice; }
    void SetLastLifeTimeValueSendPrice(int value) { Store(&User::LastLifeTimeValueSendPrice, value); }
    int GetCheckpointABStatus() const { return _localUserData.CheckpointABStatus; }
    void SetCheckpointABStatus(int value) { Store(&User::CheckpointABStatus, value); }
    int GetPieceHolderABStatus() const { return _localUserData.PieceHolderABStatus; }
    void SetPieceHolderABStatus(int value) { Store(&User::PieceHolderABStatus, value); }

    // --- US-dollar totals ------------------------------------------------------------------------------
    float GetTotalPaymentInUsd() const { return _localUserData.TotalPaymentInUsd; }
    void SetTotalPaymentInUsd(float value) { StoreIf(value >= 0.0f, &User::TotalPaymentInUsd, value); }
    // Ignores an amount of 0 or less.
    void IncreaseTotalPaymentInUsd(float amount) {
        if (amount > 0.0f)
            SetTotalPaymentInUsd(GetTotalPaymentInUsd() + amount);
    }
    float GetTotalLifeTimeValue() const { return _localUserData.TotalLifeTimeValue; }
    void AddTotalLifeTimeValue(float usd) {
        Store(&User::TotalLifeTimeValue, _localUserData.TotalLifeTimeValue + usd);
    }
    void ResetTotalLifeTimeValue() { Store(&User::TotalLifeTimeValue, 0.0f); }
    float GetTotalAdLifeTimeValue() const { return _localUserData.TotalAdLifeTimeValue; }
    void AddTotalAdLifeTimeValue(float usd) {
        Store(&User::TotalAdLifeTimeValue, _localUserData.TotalAdLifeTimeValue + usd);
    }
    void ResetTotalAdLifeTimeValue() { Store(&User::TotalAdLifeTimeValue, 0.0f); }
    float GetCurrentAdLifeTimeValue() const { return _localUserData.CurrentAdLifeTimeValue; }
    void AddCurrentAdLifeTimeValue(float usd) {
        Store(&User::CurrentAdLifeTimeValue, _localUserData.CurrentAdLifeTimeValue + usd);
    }
    void ResetCurrentAdLifeTimeValue() { Store(&User::CurrentAdLifeTimeValue, 0.0f); }

    // --- Flags -----------------------------------------------------------------------------------------
    bool GetIsServerInMaintenance() const { return _localUserData.IsServerInMaintenance; }
    void SetIsServerInMaintenance(bool value) { Store(&User::IsServerInMaintenance, value); }
    bool GetIsUserBlocked() const { return _localUserData.IsUserBlocked; }
    // Nothing when unchanged; else stores, saves and raises OnUserBlocked.
    void SetIsUserBlocked(bool value);
    bool GetIsLightModeActive() const { return _localUserData.IsLightModeActive; }
    void SetIsLightModeActive(bool value) { Store(&User::IsLightModeActive, value); }
    bool GetIsPayer() const { return _localUserData.IsPayer; }
    void SetIsPayer(bool value) { Store(&User::IsPayer, value); }
    bool GetIsAdsRemoved() const { return _localUserData.IsAdsRemoved; }
    void SetIsAdsRemoved(bool value) { Store(&User::IsAdsRemoved, value); }
    bool GetIsWelcomeOfferPurchased() const { return _localUserData.IsWelcomeOfferPurchased; }
    void SetIsWelcomeOfferPurchased(bool value) { Store(&User::IsWelcomeOfferPurchased, value); }
    bool GetIsFirstInterstitialShown() const { return _localUserData.IsFirstInterstitialShown; }
    void SetIsFirstInterstitialShown(bool value) { Store(&User::IsFirstInterstitialShown, value); }
    bool GetIsFreeReviveUsed() const { return _localUserData.IsFreeReviveUsed; }
    void SetIsFreeReviveUsed(bool value) { Store(&User::IsFreeReviveUsed, value); }
    bool GetIsPlayValueEventSent() const { return _localUserData.IsPlayValueEventSent; }
    void SetIsPlayValueEventSent(bool value) { Store(&User::IsPlayValueEventSent, value); }
    bool GetIsSignupEventSent() const { return _localUserData.IsSignupEventSent; }
    void SetIsSignupEventSent(bool value) { Store(&User::IsSignupEventSent, value); }
    bool GetIsGameRated() const { return _localUserData.IsGameRated; }
    void SetIsGameRated(bool value) { Store(&User::IsGameRated, value); }
    bool GetIsTutorialCompleted() const { return _localUserData.IsTutorialCompleted; }
    void SetIsTutorialCompleted(bool value) { Store(&User::IsTutorialCompleted, value); }
    bool GetIsGamesTutorialCompleted() const { return _localUserData.IsGamesTutorialCompleted; }
    void SetIsGamesTutorialCompleted(bool value) { Store(&User::IsGamesTutorialCompleted, value); }
    bool GetIsPieceHolderTutorialCompleted() const { return _localUserData.IsPieceHolderTutorialCompleted; }
    void SetIsPieceHolderTutorialCompleted(bool value) {
        Store(&User::IsPieceHolderTutorialCompleted, value);
    }
    bool GetIsHammerTutorialCompleted() const { return _localUserData.IsHammerTutorialCompleted; }
    void SetIsHammerTutorialCompleted(bool value) { Store(&User::IsHammerTutorialCompleted, value); }
    bool GetIsSwapTutorialCompleted() const { return _localUserData.IsSwapTutorialCompleted; }
    void SetIsSwapTutorialCompleted(bool value) { Store(&User::IsSwapTutorialCompleted, value); }
    bool GetIsMagnetTutorialCompleted() const { return _localUserData.IsMagnetTutorialCompleted; }
    void SetIsMagnetTutorialCompleted(bool value) { Store(&User::IsMagnetTutorialCompleted, value); }
    bool GetIsSignedInWithFacebook() const { return _localUserData.IsSignedInWithFacebook; }
    void SetIsSignedInWithFacebook(bool value) { Store(&User::IsSignedInWithFacebook, value); }
    bool GetIsSignedInWithApple() const { return _localUserData.IsSignedInWithApple; }
    void SetIsSignedInWithApple(bool value) { Store(&User::IsSignedInWithApple, value); }
    bool GetIsSignedInWithGoogle() const { return _localUserData.IsSignedInWithGoogle; }
    void SetIsSignedInWithGoogle(bool value) { Store(&User::IsSignedInWithGoogle, value); }
    bool GetIsVibrationActive() const { return _localUserData.IsVibrationActive; }
    void SetIsVibrationActive(bool value) { Store(&User::IsVibrationActive, value); }
    bool GetIsFirstMinigameResultShown() const { return _localUserData.IsFirstMinigameResultShown; }
    void SetIsFirstMinigameResultShown(bool value) { Store(&User::IsFirstMinigameResultShown, value); }
    bool GetIsFirstRateUsShown() const { return _localUserData.IsFirstRateUsShown; }
    void SetIsFirstRateUsShown(bool value) { Store(&User::IsFirstRateUsShown, value); }
    bool GetIsFirstWelcomeOfferShown() const { return _localUserData.IsFirstWelcomeOfferShown; }
    void SetIsFirstWelcomeOfferShown(bool value) { Store(&User::IsFirstWelcomeOfferShown, value); }
    bool GetIsWeeklyChallengeInfoPopupAutomaticShown() const {
        return _localUserData.IsWeeklyChallengeInfoPopupAutomaticShown;
    }
    void SetIsWeeklyChallengeInfoPopupAutomaticShown(bool value) {
        Store(&User::IsWeeklyChallengeInfoPopupAutomaticShown, value);
    }
    bool GetIsFirstUnlockedDailyChallengeMenuPageShown() const {
        return _localUserData.IsFirstUnlockedDailyChallengeMenuPageShown;
    }
    void SetIsFirstUnlockedDailyChallengeMenuPageShown(bool value) {
        Store(&User::IsFirstUnlockedDailyChallengeMenuPageShown, value);
    }
    bool GetDailyGiftStoreExclamationMarkStatus() const {
        return _localUserData.DailyGiftStoreExclamationMarkStatus;
    }
    void SetDailyGiftStoreExclamationMarkStatus(bool value) {
        Store(&User::DailyGiftStoreExclamationMarkStatus, value);
    }

    // --- High scores -----------------------------------------------------------------------------------
    int GetAllTimeMinigameLeaderboardHighScore() const { return _localUserData.MinigameHighScores.HighScore; }
    int GetAllTimeMinigamePreviousLeaderboardHighScore() const {
        return _localUserData.MinigamePreviousHighScores.PreviousHighScore;
    }
    int GetWeeklyMinigameLeaderboardHighScore() const {
        return _localUserData.WeeklyMinigameLeaderboardHighScores.HighScore;
    }
    // Each stores the score only when it is not lower than the stored one, and saves either way.
    void SetAllTimeMinigameLeaderboardHighScore(int score);
    void SetAllTimeMinigamePreviousLeaderboardHighScore(int score);
    void SetWeeklyMinigameLeaderboardHighScore(int score);
    // Runs the weekly best-score reset first.
    int GetWeeklyMinigameLeaderboardHighScoreWithResetIfNecessary();
    WeeklyMinigameLeaderboardHighScores& GetWeeklyMinigameLeaderboardHighScores() {
        return _localUserData.WeeklyMinigameLeaderboardHighScores;
    }
    void SetWeeklyMinigameLeaderboardHighScores(WeeklyMinigameLeaderboardHighScores record) {
        Store(&User::WeeklyMinigameLeaderboardHighScores, std::move(record));
    }
    void ResetWeeklyMinigameLeaderboardHighScores() { SetWeeklyMinigameLeaderboardHighScores({}); }
    // The game server's values, taken without comparison.
    void AssignMiniGamesHighScoresToLocalUserData(const MinigameHighScoresDTO& dto);
    void AssignWeeklyMinigameLeaderboardHighScoresToLocalUserData(
        const WeeklyMinigameLeaderboardHighScoresDTO& dto);

    // --- Tournament week, rewards, leaderboard caches --------------------------------------------------
    WeeklyMinigameLeaderboardDataDTO& GetWeeklyMinigameLeaderboardData() {
        return _localUserData.WeeklyMinigameLeaderboardData;
    }
    void SetWeeklyMinigameLeaderboardData(WeeklyMinigameLeaderboardDataDTO record) {
        Store(&User::WeeklyMinigameLeaderboardData, std::move(record));
    }
    void ResetWeeklyMinigameLeaderboardData() { SetWeeklyMinigameLeaderboardData({}); }
    void AssignWeeklyMinigameLeaderboardDataToLocalUserData(WeeklyMinigameLeaderboardDataDTO record) {
        SetWeeklyMinigameLeaderboardData(std::move(record));
    }
    std::vector<WeeklyMinigameLeaderboardRewardDTO>& GetWeeklyMinigameLeaderboardRewards() {
        return _localUserData.WeeklyMinigameLeaderboardRewards;
    }
    void SetWeeklyMinigameLeaderboardRewards(std::vector<WeeklyMinigameLeaderboardRewardDTO> list) {
        Store(&User::WeeklyMinigameLeaderboardRewards, std::move(list));
    }
    void AssignWeeklyMinigameLeaderboardRewardsToLocalUserData(
        std::vector<WeeklyMinigameLeaderboardRewardDTO> list) {
        SetWeeklyMinigameLeaderboardRewards(std::move(list));
    }
    // Removes the first owed reward with the same rewardId; nothing (and no save) when none matches.
    void RemoveRewardFromWeeklyMinigameLeaderboardRewards(const WeeklyMinigameLeaderboardRewardDTO& reward);
    // The first owed reward with that id, or null.
    const WeeklyMinigameLeaderboardRewardDTO*
    GetRewardByRewardIdFromWeeklyMinigameLeaderboardRewards(std::string_view rewardId) const;
    std::vector<std::string>& GetClaimWeeklyMinigameLeaderboardRewardIdList() {
        return _localUserData.ClaimWeeklyMinigameLeaderboardRewardIdList;
    }
    void SetClaimWeeklyMinigameLeaderboardRewardIdList(std::vector<std::string> list) {
        KeepNewest(list, kMaxClaimWeeklyMinigameLeaderboardRewardIds,
                   "ClaimWeeklyMinigameLeaderboardRewardIdList", *this);
        Store(&User::ClaimWeeklyMinigameLeaderboardRewardIdList, std::move(list));
    }
    // Appends the id unless the list already holds it (then nothing is saved).
    void AddClaimWeeklyMinigameLeaderboardRewardId(std::string id);
    void ResetClaimWeeklyMinigameLeaderboardRewardIdList() {
        SetClaimWeeklyMinigameLeaderboardRewardIdList({});
    }

    // --- Server sync queues (player/UserControllerSync.cpp) ---------------------------------------------
    // Two queues of the record, oldest item first, that wait for the game server: gold transactions and
    // game ends. Ids are unique within a queue (compared as text). Each queue, like the claimed-reward
    // list above, keeps at most its bound: when an append or a set would go past it, the oldest entries
    // go first, with a warning and a support-log line, so the record's size and save cost stay bounded.
    static constexpr std::size_t kMaxGoldTransactionServerSyncItems = 100;
    static constexpr std::size_t kMaxLevelEndServerSyncItems = 40;
    static constexpr std::size_t kMaxClaimWeeklyMinigameLeaderboardRewardIds = 10;

    const std::vector<GoldTransactionServerSyncItem>& GetGoldTransactionServerSyncItems() const {
        return _localUserData.GoldTransactionServerSyncItems;
    }
    const std::vector<LevelEndServerSyncItem>& GetLevelEndServerSyncItems() const {
        return _localUserData.LevelEndServerSyncItems;
    }
    void SetGoldTransactionServerSyncItems(std::vector<GoldTransactionServerSyncItem> items);
    void SetLevelEndServerSyncItems(std::vector<LevelEndServerSyncItem> items);
    // Appends and saves, unless an item with the same Id is queued (then nothing).
    void AddGoldTransactionServerSyncItem(GoldTransactionServerSyncItem item);
    void AddLevelEndServerSyncItem(LevelEndServerSyncItem item);
    // The first item with that Id, or null.
    const GoldTransactionServerSyncItem* GetGoldTransactionServerSyncItemWithId(std::string_view id) const;
    const LevelEndServerSyncItem* GetLevelEndServerSyncItemWithId(std::string_view id) const;
    // The newest getCount items, newest first; empty for a count of 0 or less.
    std::vector<GoldTransactionServerSyncItem> GetGoldTransactionServerSyncItemsWithCount(int getCount) const;
    std::vector<LevelEndServerSyncItem> GetLevelEndServerSyncItemsWithCount(int getCount) const;
    // For each id in order, removes the first item with it; saves unless the queue was empty.
    void RemoveGoldTransactionServerSyncItemsWithIdList(const std::vector<std::string>& idListToRemove);
    void RemoveLevelEndServerSyncItemsWithIdList(const std::vector<std::string>& idListToRemove);
    // Removes the newest removeCount items (all when it is at least the length); nothing on an empty queue.
    void RemoveGoldTransactionServerSyncItemsWithCount(int removeCount);
    void RemoveLevelEndServerSyncItemsWithCount(int removeCount);
    std::vector<AllTimeMinigameLeaderboardDTO>& GetAllTimeMinigameLeaderboardList() {
        return _localUserData.AllTimeMinigameLeaderboardList;
    }
    void SetAllTimeMinigameLeaderboardList(std::vector<AllTimeMinigameLeaderboardDTO> list) {
        Store(&User::AllTimeMinigameLeaderboardList, std::move(list));
    }
    std::vector<WeeklyMinigameLeaderboardDTO>& GetWeeklyMinigameLeaderboardList() {
        return _localUserData.WeeklyMinigameLeaderboardList;
    }
    void SetWeeklyMinigameLeaderboardList(std::vector<WeeklyMinigameLeaderboardDTO> list) {
        Store(&User::WeeklyMinigameLeaderboardList, std::move(list));
    }

    // --- Challenges, daily gift, power-up claim limit, quests ------------------------------------------
    ::Assets::Scripts::WeeklyChallengeData& GetWeeklyChallengeData() {
        return _localUserData.WeeklyChallengeData;
    }
    void SetWeeklyChallengeData(::Assets::Scripts::WeeklyChallengeData record) {
        Store(&User::WeeklyChallengeData, std::move(record));
    }
    void UpdateWeeklyChallengeData() { SaveUserDataToLocal(); }
    DailyChallengeData& GetCurrentDailyChallengeData() { return _localUserData.CurrentDailyChallengeData; }
    void SetCurrentDailyChallengeData(DailyChallengeData record) {
        Store(&User::CurrentDailyChallengeData, std::move(record));
    }
    DailyChallengeData& GetPreviousDailyChallengeData() { return _localUserData.PreviousDailyChallengeData; }
    void SetPreviousDailyChallengeData(DailyChallengeData record) {
        Store(&User::PreviousDailyChallengeData, std::move(record));
    }
    // A fresh calendar of the device's current local month.
    DailyChallengeData NewDailyChallengeDataForCurrentMonth() const;

    DailyGiftDataDTO& GetDailyGiftData() { return _localUserData.DailyGiftData; }
    void SetDailyGiftData(DailyGiftDataDTO record) { Store(&User::DailyGiftData, std::move(record)); }
    void ResetDailyGiftData() { SetDailyGiftData({}); }
    void AssignDailyGiftDataToLocalUserData(DailyGiftDataDTO record) { SetDailyGiftData(std::move(record)); }
    int GetOneTimeFreeDailyGiftUsageCount() const {
        return _localUserData.DailyGiftData.oneTimeFreeUsageCount;
    }
    int GetOneTimeWithAdDailyGiftUsageCount() const {
        return _localUserData.DailyGiftData.oneTimeWithAdUsageCount;
    }
    int GetThreeTimeWithAdDailyGiftUsageCount() const {
        return _localUserData.DailyGiftData.threeTimeWithAdUsageCount;
    }
    int64_t GetClaimDailyGiftNextResetTimestamp() const {
        return _localUserData.DailyGiftData.claimDailyGiftNextResetTimestamp;
    }
    // Written without saving: the next save of the record carries it.
    void SetClaimDailyGiftNextResetTimestamp(int64_t value) {
        _localUserData.DailyGiftData.claimDailyGiftNextResetTimestamp = value;
    }

    PowerUpLimitDataDTO& GetPowerUpLimitData() { return _localUserData.PowerUpLimitData; }
    void SetPowerUpLimitData(PowerUpLimitDataDTO record) {
        Store(&User::PowerUpLimitData, std::move(record));
    }
    void ResetPowerUpLimitData() { SetPowerUpLimitData({}); }
    void AssignPowerUpLimitDataToLocalUserData(PowerUpLimitDataDTO record) {
        SetPowerUpLimitData(std::move(record));
    }
    // type1ClaimCount for Type1, type2ClaimCount for Type2, 0 for any other type.
    int GetPowerUpClaimCount(PowerUpTypes type) const;
    int64_t GetClaimPowerUpNextResetTimestamp() const {
        return _localUserData.PowerUpLimitData.claimPowerUpNextResetTimestamp;
    }
    // Written without saving.
    void SetClaimPowerUpNextResetTimestamp(int64_t value) {
        _localUserData.PowerUpLimitData.claimPowerUpNextResetTimestamp = value;
    }

    bool IsStarChestQuestDataEmpty() const {
        return _localUserData.StarChestQuestData.RequiredStarCollectAmount <= 0;
    }
    ::Assets::Scripts::StarChestQuestData& GetStarChestQuestData() {
        return _localUserData.StarChestQuestData;
    }
    void SetStarChestQuestData(::Assets::Scripts::StarChestQuestData record) {
        Store(&User::StarChestQuestData, std::move(record));
    }
    bool IsPiggyBankQuestDataEmpty() const {
        return _localUserData.PiggyBankQuestData.RequiredGoldCollectAmount <= 0;
    }
    // Stores {0, 3000}.
    void SetDefaultPiggyBankQuestData() {
        SetPiggyBankQuestData({0, kDefaultPiggyBankRequiredGoldCollectAmount});
    }
    ::Assets::Scripts::PiggyBankQuestData& GetPiggyBankQuestData() {
        return _localUserData.PiggyBankQuestData;
    }
    void SetPiggyBankQuestData(::Assets::Scripts::PiggyBankQuestData record) {
        Store(&User::PiggyBankQuestData, std::move(record));
    }

    // --- Gold (the ledger; player/UserControllerLedger.cpp) ---------------------------------------------
    // Every change of the balance goes through SetGold: a negative value does nothing at all (no store,
    // no save, no event); any other is stored, saved, and then OnGoldUpdated(delta, balance) is raised.
    void SetGold(int goldAmount);
    // Amounts of 0 or less do nothing. The new balance is worked out in 64 bits, so a sum above
    // 2,147,483,647 or a spend above the balance is refused like a negative value.
    void EarnGold(int earnGoldAmount);
    void ConsumeGold(int consumeGoldAmount);

    // --- Power-up lists (the ledger; player/UserControllerLedger.cpp) ------------------------------------
    // Three lists of the record, each with at most one entry per type: the inventory (stock and the
    // end of an unlimited-use period), the changes not yet reported to the game server, and the use
    // counts. An operation on a type takes the list's first entry of it, or appends one (inventory:
    // TOKEN_POWER_UP_DEFAULT_AMOUNT and no end; the other lists: 0). Increases, decreases and
    // extensions ignore amounts of 0 or less and refuse a count that would leave the 32-bit range;
    // every change saves the record. The inventory and change operations write an INFO support-log
    // line. None raises an event.
    std::vector<PowerUpData>& GetPowerUps() { return _localUserData.PowerUps; }
    void SetPowerUps(std::vector<PowerUpData> list) { Store(&User::PowerUps, std::move(list)); }
    // Appends the entry only when its type has none yet.
    void AddPowerUpToPowerUps(const PowerUpData& powerUpData);
    // Stores the stock as given (no lower bound).
    void SetPowerUpAmount(PowerUpTypes powerUpType, int powerUpAmount);
    void IncreasePowerUpAmount(PowerUpTypes powerUpType, int increasePowerUpAmount);
    // No lower bound: the callers check the stock first.
    void DecreasePowerUpAmount(PowerUpTypes powerUpType, int decreasePowerUpAmount);
    // Extends the unlimited-use period by the minutes: from its end while it runs, else from now.
    void InfinitePowerUpAmount(PowerUpTypes powerUpType, int infiniteMinutes);
    // The game server's stock of each listed type; the record is saved also for an empty list.
    void AssignPowerUpsToLocalUserData(const std::vector<Model::DTO::PowerUp::PowerUpDataDTO>& powerUps);

    std::vector<PowerUpData>& GetPowerUpsChangeAmounts() { return _localUserData.PowerUpsChangeAmounts; }
    void SetPowerUpsChangeAmounts(std::vector<PowerUpData> list) {
        Store(&User::PowerUpsChangeAmounts, std::move(list));
    }
    void AddPowerUpChangeAmountToPowerUpsChangeAmounts(const PowerUpData& powerUpData);
    void IncreasePowerUpChangeAmount(PowerUpTypes powerUpType, int increasePowerUpChangeAmount);
    // Below 0 when more were used than earned since the last reset.
    void DecreasePowerUpChangeAmount(PowerUpTypes powerUpType, int decreasePowerUpChangeAmount);
    void InfinitePowerUpChangeAmount(PowerUpTypes powerUpType, int infiniteMinutes);
    // Back to Type1 and Type2 with 0, once the game server has taken the changes.
    void ResetPowerUpsChangeAmounts() { SetDefaultPowerUpsChangeAmounts(); }

    std::vector<PowerUpUsageData>& GetPowerUpsUsageAmounts() { return _localUserData.PowerUpsUsageAmounts; }
    void SetPowerUpsUsageAmounts(std::vector<PowerUpUsageData> list) {
        Store(&User::PowerUpsUsageAmounts, std::move(list));
    }
    void AddPowerUpUsageAmountToPowerUpsUsageAmounts(const PowerUpUsageData& powerUpUsageData);
    void IncreasePowerUpUsageAmount(PowerUpTypes powerUpType, int increasePowerUpUsageAmount);
    void DecreasePowerUpUsageAmount(PowerUpTypes powerUpType, int decreasePowerUpUsageAmount);
    // 0 when the type has no entry.
    int GetPowerUpUsageAmount(PowerUpTypes powerUpType) const;
    void ResetPowerUpsUsageAmounts() { SetDefaultPowerUpsUsageAmounts(); }

    bool IsPowerUpsEmpty() const { return _localUserData.PowerUps.empty(); }
    bool IsPowerUpsChangeAmountsEmpty() const { return _localUserData.PowerUpsChangeAmounts.empty(); }
    bool IsPowerUpsUsageAmountsEmpty() const { return _localUserData.PowerUpsUsageAmounts.empty(); }
    // First-run defaults: Type1 and Type2 with 3 each in the inventory, 0 in the change and usage lists.
    void SetDefaultPowerUps();
    void SetDefaultPowerUpsChangeAmounts();
    void SetDefaultPowerUpsUsageAmounts();

    // --- Purchased products ----------------------------------------------------------------------------
    // Appends the type unless already there (then nothing is saved).
    void AddPurchasedProductType(ProductTypes type);
    bool IsGivenProductTypePurchased(ProductTypes type) const;
    std::vector<ProductTypes>& GetPurchasedProductTypes() { return _localUserData.PurchasedProductTypes; }
    void SetPurchasedProductTypes(std::vector<ProductTypes> list) {
        Store(&User::PurchasedProductTypes, std::move(list));
    }
    // Store transactions the game has granted, so that a delivery seen before never grants again. A
    // one-time product's transaction is kept for good; the others, the newest
    // kMaxGrantedPurchaseTransactionIds (a store delivers a consumable again only until it is
    // confirmed, right after its grant).
    static constexpr std::size_t kMaxGrantedPurchaseTransactionIds = 100;
    void AddGrantedPurchaseTransactionId(std::string transactionId, bool isOneTimeProduct);
    bool IsPurchaseTransactionGranted(std::string_view transactionId) const;

    // --- Tutorial step counts --------------------------------------------------------------------------
    // Step 1, 2 or 3 counts one more showing; other steps change nothing.
    void AddTutorialStep(int step);
    // The count of step 1, 2 or 3; -1 for any other step.
    int GetShownStep(int step) const;
    int GetFirstTutorialStepShownCount() const { return _localUserData.TutorialFirstStepShownCount; }
    void SetFirstTutorialStepShownCount(int count) { Store(&User::TutorialFirstStepShownCount, count); }
    void IncreaseFirstTutorialStepShownCount() {
        SetFirstTutorialStepShownCount(PlusOne(GetFirstTutorialStepShownCount()));
    }
    int GetSecondTutorialStepShownCount() const { return _localUserData.TutorialSecondStepShownCount; }
    void SetSecondTutorialStepShownCount(int count) { Store(&User::TutorialSecondStepShownCount, count); }
    void IncreaseSecondTutorialStepShownCount() {
        SetSecondTutorialStepShownCount(PlusOne(GetSecondTutorialStepShownCount()));
    }
    int GetThirdTutorialStepShownCount() const { return _localUserData.TutorialThirdStepShownCount; }
    void SetThirdTutorialStepShownCount(int count) { Store(&User::TutorialThirdStepShownCount, count); }
    void IncreaseThirdTutorialStepShownCount() {
        SetThirdTutorialStepShownCount(PlusOne(GetThirdTutorialStepShownCount()));
    }

    // --- Sign-in (player/UserControllerAuth.cpp) ---------------------------------------------------------
    // The anonymous cloud-backend account: three random keys of 62 hexadecimal characters, the e-mail
    // "{Key1}@{Key2}.com" and Key3 as password. A flow succeeds only once a fresh ID token arrived;
    // then IsUserAuthFlowCompleted turns true, the callback gets true and OnUserAuthFlowCompleted is
    // raised. A sign-up keeps its keys only after the token; a failed flow stores nothing. A sign-in
    // that fails never turns into a sign-up. Callbacks arrive on the main thread; none is dropped
    // unless this controller is destroyed first. The keys and the password are never logged.
    // Signs in with the stored keys when all three are set, else signs a new account up.
    void StartUserAuthFlow(std::function<void(bool)> onCompleteUserAuthFlow);
    void StartUserLoginFlow(std::function<void(bool)> onCompleteUserLoginFlow);
    void StartUserRegisterFlow(std::function<void(bool)> onCompleteUserRegisterFlow);
    bool IsUserHaveEmailPassword() const;
    std::string GetUserEmail() const;
    const std::string& GetUserPassword() const { return _localUserData.Key3; }
    static std::string CreateAndReturnUserEmailFromKeys(std::string_view key1, std::string_view key2);
    static std::string CreateAndReturnUserPasswordFromKeys(std::string_view key3) {
        return std::string(key3);
    }
    // Each key: SHA-256 of a new GUID followed by a random number from 1 to 999,999,999, the first 62
    // lowercase hexadecimal characters; all drawn from the system's cryptographic generator.
    static void GenerateAndReturnRandomKeys(std::string& key1, std::string& key2, std::string& key3);
    // Stores the three keys together and saves the record.
    void SetUserEmailPassword(std::string key1, std::string key2, std::string key3);
    // The network is reachable and a flow of this run has completed.
    bool IsOnlineOperationsAvailable() const;

    // Deletes every preference, plain and secure, then starts a new record for this moment, applies
    // the defaults, saves it and writes the store to disk. The backend account stays signed in.
    void ClearUser();
    // The same, with the tutorials marked as completed.
    void ClearUserForAccountChange();

    // The game server's register and login: on OK the server's account, gold and session records
    // replace the local ones; a login answered UserNotExist wipes the player and signs a new account
    // up. The callback gets whether it ended in success.
    void RegisterUser(std::string email, std::string password, std::function<void(bool)> onRegisterUser);
    void LoginUser(std::function<void(bool)> onLoginUser);
    // Copy the server's records into the player record without saving it.
    void AssignAccountDataToLocalUserData(const Model::DTO::Account::AccountDataDTO& accountData);
    void AssignCoinDataToLocalUserData(const Model::DTO::Coin::CoinDataDTO& coinData);
    void AssignSessionDataToLocalUserData(const Model::DTO::Session::SessionDataDTO& sessionData);

    // --- Support log -----------------------------------------------------------------------------------
    // "UserId: {0} /// FacebookId: {1} /// Country: {2} /// Gold: {3} /// RegisterTimestamp: {4}"
    void LogUserDataSimplify();
    void LogUserData();

    // --- Period resets (run by the defaults check; the daily one also by the daily count) --------------
    void ResetDailyMinigameTotalPlayCountIfNecessary();
    void ResetWeeklyMinigameLeaderboardHighScoresIfNecessary();
    void ResetDailyGiftDataIfNecessary();
    void ResetPowerUpLimitDataIfNecessary();
    void ResetWeeklyMinigameLeaderboardDataIfNecessary();

private:
    // Counters stop at the largest int: a stored record may already hold it.
    static int PlusOne(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
    template <class T, class V> void Store(T User::*field, V&& value) {
        _localUserData.*field = std::forward<V>(value);
        SaveUserDataToLocal();
    }
    template <class T, class V> void StoreIf(bool accepted, T User::*field, V&& value) {
        if (accepted) {
            Store(field, std::forward<V>(value));
        }
    }

    void TakeControllers();
    void LoadLocalUserData();
    User NewUser() const;
    std::chrono::year_month LocalMonth() const;
    void KeepUnreadableRecordAside(const std::string& text, const std::string& reason);
    // Drops the oldest entries beyond the bound, with a log line naming the list.
    template <class T>
    static void KeepNewest(std::vector<T>& list, std::size_t bound, std::string_view listName,
                           const UserController& owner) {
        if (list.size() > bound) {
            const std::size_t dropped = list.size() - bound;
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(dropped));
            owner.LogDroppedOldest(listName, dropped, bound);
        }
    }
    void LogDroppedOldest(std::string_view listName, std::size_t dropped, std::size_t bound) const;
    void SupportLog(std::string_view message, bool error = false) const;
    engine::Routine InvokeAfter(double seconds, std::function<void()> action);
    // Ends a flow that holds a signed-in backend user: asks for the token and completes on it.
    void CompleteUserAuthFlowWithToken(std::function<void()> onToken, std::function<void(bool)> callback);
    void StoreAdvertisingIdentifierIfKnown();
    void ClearUserWith(bool tutorialsCompleted);

    // The clocks of the time service, or the engine's clock when there is no time service.
    int64_t ClientUtcSeconds() const;
    int64_t ServerUtcSeconds() const;
    int64_t ServerLocalSeconds() const;
    int64_t LocalDay() const;

    engine::Handle<FirebaseController> _firebaseController;
    engine::Handle<AuthenticationController> _authenticationController;
    engine::Handle<NetworkController> _networkController;
    engine::Handle<TimeController> _timeController;
    engine::Handle<AnalyticsController> _analyticsController;
    engine::Handle<ConfigController> _configController;
    engine::Handle<SceneLoadingController> _sceneLoadingController;
    engine::Handle<SupportLogController> _supportLogController;
    engine::Handle<SessionDataController> _sessionDataController;
    engine::Handle<PiggyBankQuestController> _piggyBankQuestController;
    VornLog::VornLogController _logController{VornLog::VornLogLevels::Log, "UserController"};

    bool _isFirstOpening = false;
    bool _isUserDataLoaded = false;
    bool _isUserAuthFlowCompleted = false;
    User _localUserData;

    platform::PreferenceStore* _store = nullptr;
    std::string _applicationVersion;
    bool _warnedUnsavedChange = false;
    engine::Subscription _sceneChanging;
};

} // namespace Assets::Scripts
