/*
 * Holds everything the game remembers about a player in one flat value: identity, counters, flags,
 * sub-records and lists. It has no logic beyond its constructors and comparison, so rules that tie
 * fields together must be kept by the code that changes them. Each field takes part twice, once in
 * its declaration and once in the RECORD_FIELDS list at the end, and the two must stay in step.
 * Default construction serves reading a stored text, the other constructor a new player.
 */
#pragma once

// The player's one persisted record. UserController owns it and writes it whole, as JSON, under the
// secure preference "current_user"; every other component goes through UserController. The JSON key
// of each field is its name, in declaration order, so the order below is part of the stored format:
// never reorder, rename or remove a field.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/models/PowerUpData.h"
#include "framework/models/ProductTypes.h"
#include "platform/RecordFields.h"
#include "player/model/DailyChallengeData.h"
#include "player/model/HighScores.h"
#include "player/model/QuestData.h"
#include "player/model/WeeklyChallengeData.h"
#include "player/model/dto/AccountDTOs.h"
#include "player/model/dto/LeaderboardDTOs.h"
#include "player/model/dto/PowerUpDTOs.h"
#include "player/model/dto/RewardDTOs.h"
#include "player/model/sync/ServerSyncItems.h"

namespace Assets::Scripts {

// Several members below share their type's name. Inside the struct the bare name then means the
// member, so those types are written with a leading `::`; removing it can stop the code from
// compiling.
struct User {
    // Account keys and profile.
    std::string Key1; // with Key2 forms the sign-in e-mail
    std::string Key2;
    std::string Key3; // the sign-in password: never log it
    std::string FirstOpenVersion;
    std::string FacebookId;
    std::string AppleId;
    std::string GoogleId;
    std::string AdvertisementId;
    std::string ThirdPartyId;
    std::string ThirdPartyJwt; // a credential: never log it
    std::string Nickname;
    std::string CountryCode;
    std::string Country;
    std::string Timezone;
    std::string EquippedPetId;
    std::string CurrentRegionId;
    std::string LastOpenSceneName;

    // Counters, tiers and times (timestamps are Unix seconds, day values whole days since 1970-01-01).
    int SessionCount = 0;
    int RequiredIosVersion = 0;
    int RequiredAndroidVersion = 0;
    int GoldAmount = 0;
    int DailyReviveWithAdUsageCount = 0;
    // Starts at 1, as do the other two Highest... tiers, while the Max... tiers start at 0. Code
    // that compares the two kinds must allow for a new record where they already differ by one.
    int HighestStarChestQuestTier = 1;
    int MaxReachTier = 0;
    int HighestScoreRewardProgressTier = 1;
    int MaxPassedScoreRewardProgressTier = 0;
    int HighestStageRewardProgressCheckpointTier = 1;
    int MaxPassedStageRewardProgressTier = 0;
    int FindBundleAlgorithmCount1 = 0;
    // Timestamps are 64-bit because Unix seconds outgrow a signed 32-bit int in January 2038.
    // Their start value of 0 lies before any present time, so a test such as "now is past this
    // time" is already true for a new record.
    int64_t ClaimDailyReviveWithAdNextResetTimestamp = 0;
    int64_t ShowWelcomeOfferPopupNextTimestamp = 0;
    int64_t WelcomeOfferFinishTimestamp = 0;
    int64_t RegisterTimestamp = 0;
    int64_t LastLoginTimestamp = 0;
    int64_t LastPurchaseTimestamp = 0;
    int64_t LastInterstitialWatchTimestamp = 0;
    int64_t LastRewardedVideoWatchTimestamp = 0;
    // The day that the count below belongs to; the count means nothing without it. A day value is
    // the seconds divided by 86400 and rounded down: 1700000000 gives day 19675.
    int64_t InterstitialShowCountPerDayCheckDay = 0;
    int InterstitialShowCountPerDay = 0;
    // Easily confused with LastWeeklyMinigameLeaderboardDataResetTimestamp further down: this one
    // goes with the week's high scores, the other with the week's data, and they are stored
    // separately.
    int64_t LastWeeklyMinigameLeaderboardHighScoresResetTimestamp = 0;
    int64_t LastDailyGiftDataResetTimestamp = 0;
    int64_t LastPowerUpLimitDataResetTimestamp = 0;
    int64_t LastWeeklyMinigameLeaderboardDataResetTimestamp = 0;
    // A float can't hold most cent amounts exactly, so compare sums against thresholds and never
    // for equality.
    float TotalPaymentInUsd = 0.0f;
    int LastPlayValueSendPrice = 0;
    // An int is wide enough here: it holds about 68 years of seconds.
    int TotalPlayTime = 0; // seconds
    int64_t FirstOpenTimestamp = 0;
    int LastRetentionSendDay = 0;
    int LastPlayTimeSendMinutes = 0;
    int MinigameTotalPlayCount = 0;
    int DailyMinigameTotalPlayCount = 0;
    // Compare it only with a day that was also worked out in local time. At UTC+3, 22:30 UTC
    // already belongs to the next local day, so mixing the two would be off by one.
    int64_t LastDailyMinigameTotalPlayCountResetDay = 0; // device-local day
    int MinigameTotalGoldCollectCount = 0;
    int LastMinigameTotalGoldCollectSendCount = 0;
    int LastMinigameConnectSendMaxReachTier = 0;
    float TotalLifeTimeValue = 0.0f;   // US dollars
    float TotalAdLifeTimeValue = 0.0f; // US dollars
    float CurrentAdLifeTimeValue = 0.0f;
    int LastLifeTimeValueSendPrice = 0;
    int TutorialFirstStepShownCount = 0;
    int TutorialSecondStepShownCount = 0;
    int TutorialThirdStepShownCount = 0;
    // Test for -1 explicitly: a plain truth test would take the unassigned state for an assigned
    // one, and a test for 0 would miss it.
    int CheckpointABStatus = -1; // -1 until assigned
    int PieceHolderABStatus = -1;

    // Flags.
    bool IsServerInMaintenance = false;
    bool IsUserBlocked = false;
    bool IsLightModeActive = false;
    bool IsPayer = false;
    bool IsAdsRemoved = false;
    bool IsWelcomeOfferPurchased = false;
    bool IsFirstInterstitialShown = false;
    bool IsFreeReviveUsed = false;
    bool IsPlayValueEventSent = false;
    bool IsSignupEventSent = false;
    bool IsGameRated = false;
    bool IsTutorialCompleted = false;
    // Separate from IsTutorialCompleted. The leaderboard controller asks UserController for the
    // games tutorial's state and opens no reward popup by itself until it is completed.
    bool IsGamesTutorialCompleted = false;
    bool IsPieceHolderTutorialCompleted = false;
    bool IsHammerTutorialCompleted = false;
    bool IsSwapTutorialCompleted = false;
    bool IsMagnetTutorialCompleted = false;
    bool IsSignedInWithFacebook = false;
    bool IsSignedInWithApple = false;
    bool IsSignedInWithGoogle = false;
    // On from the start, like DailyGiftStoreExclamationMarkStatus below; the other flags start as
    // false.
    bool IsVibrationActive = true;
    bool IsFirstMinigameResultShown = false;
    bool IsFirstRateUsShown = false;
    bool IsFirstWelcomeOfferShown = false;
    bool IsWeeklyChallengeInfoPopupAutomaticShown = false;
    bool IsFirstUnlockedDailyChallengeMenuPageShown = false;
    bool DailyGiftStoreExclamationMarkStatus = true;

    // Sub-records.
    ::Assets::Scripts::MinigameHighScores MinigameHighScores;
    ::Assets::Scripts::MinigamePreviousHighScores MinigamePreviousHighScores;
    ::Assets::Scripts::WeeklyMinigameLeaderboardHighScores WeeklyMinigameLeaderboardHighScores;
    // For a new player both records are calendars of the same month, so don't assume that this one
    // is the month before the current one. In a default-built record both have Month 0 and no
    // days, so check for that before indexing by day.
    DailyChallengeData PreviousDailyChallengeData;
    DailyChallengeData CurrentDailyChallengeData;
    ::Assets::Scripts::WeeklyChallengeData WeeklyChallengeData;
    Model::DTO::Reward::DailyGiftDataDTO DailyGiftData;
    Model::DTO::PowerUp::PowerUpLimitDataDTO PowerUpLimitData;
    ::Assets::Scripts::StarChestQuestData StarChestQuestData;
    ::Assets::Scripts::PiggyBankQuestData PiggyBankQuestData;
    Model::DTO::Account::WeeklyMinigameLeaderboardDataDTO WeeklyMinigameLeaderboardData;

    // Lists.
    std::vector<Model::DTO::Leaderboard::AllTimeMinigameLeaderboardDTO> AllTimeMinigameLeaderboardList;
    // These boards are saved with the player, unlike the final boards of finished weeks, which the
    // leaderboard controller keeps in memory only.
    std::vector<Model::DTO::Leaderboard::WeeklyMinigameLeaderboardDTO> WeeklyMinigameLeaderboardList;
    // Prizes owed to the player. A claim takes the prize out of this list and puts its rewardId
    // into the next one, so the two must be changed together.
    std::vector<Model::DTO::Reward::WeeklyMinigameLeaderboardRewardDTO> WeeklyMinigameLeaderboardRewards;
    // Ids listed here are left out of the claimable prizes. Because the list is saved, a claimed
    // prize isn't offered again after a restart.
    std::vector<std::string> ClaimWeeklyMinigameLeaderboardRewardIdList;
    std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> PowerUps;
    // Has the same element type as PowerUps but is a list of its own; the compiler won't notice if
    // the two are mixed up.
    std::vector<::Assets::VornGames::Common::Scripts::PowerUpData> PowerUpsChangeAmounts;
    std::vector<::Assets::VornGames::Common::Scripts::PowerUpUsageData> PowerUpsUsageAmounts;
    // Saved with the player, so entries still waiting here survive a restart.
    std::vector<GoldTransactionServerSyncItem> GoldTransactionServerSyncItems;
    std::vector<LevelEndServerSyncItem> LevelEndServerSyncItems;
    std::vector<ProductTypes> PurchasedProductTypes;
    // Store transactions already granted: one-time products for good, the others the newest ones.
    std::vector<std::string> GrantedOneTimePurchaseTransactionIds;
    // As only the newest ids are kept, an id missing here doesn't prove that the transaction was
    // never granted.
    std::vector<std::string> GrantedPurchaseTransactionIds;

    // What a stored text is read into: the defaults, with empty month records.
    User() = default;
    // A new player: the defaults, first opened now with this application version; both daily-challenge
    // months are fresh calendars of `localMonth` (the device's local date).
    User(std::string firstOpenVersion, int64_t firstOpenTimestamp, std::chrono::year_month localMonth);

    // A field that is declared but not listed here still compiles and still counts in operator==,
    // yet isn't part of the record's field list; add new fields to both places, in the same
    // position. The list includes Key3 and ThirdPartyJwt, so the JSON text of a whole record must
    // be kept out of logs just as they are.
    RECORD_FIELDS(
        Key1, Key2, Key3, FirstOpenVersion, FacebookId, AppleId, GoogleId, AdvertisementId, ThirdPartyId,
        ThirdPartyJwt, Nickname, CountryCode, Country, Timezone, EquippedPetId, CurrentRegionId,
        LastOpenSceneName, SessionCount, RequiredIosVersion, RequiredAndroidVersion, GoldAmount,
        DailyReviveWithAdUsageCount, HighestStarChestQuestTier, MaxReachTier, HighestScoreRewardProgressTier,
        MaxPassedScoreRewardProgressTier, HighestStageRewardProgressCheckpointTier,
        MaxPassedStageRewardProgressTier, FindBundleAlgorithmCount1, ClaimDailyReviveWithAdNextResetTimestamp,
        ShowWelcomeOfferPopupNextTimestamp, WelcomeOfferFinishTimestamp, RegisterTimestamp,
        LastLoginTimestamp, LastPurchaseTimestamp, LastInterstitialWatchTimestamp,
        LastRewardedVideoWatchTimestamp, InterstitialShowCountPerDayCheckDay, InterstitialShowCountPerDay,
        LastWeeklyMinigameLeaderboardHighScoresResetTimestamp, LastDailyGiftDataResetTimestamp,
        LastPowerUpLimitDataResetTimestamp, LastWeeklyMinigameLeaderboardDataResetTimestamp,
        TotalPaymentInUsd, LastPlayValueSendPrice, TotalPlayTime, FirstOpenTimestamp, LastRetentionSendDay,
        LastPlayTimeSendMinutes, MinigameTotalPlayCount, DailyMinigameTotalPlayCount,
        LastDailyMinigameTotalPlayCountResetDay, MinigameTotalGoldCollectCount,
        LastMinigameTotalGoldCollectSendCount, LastMinigameConnectSendMaxReachTier, TotalLifeTimeValue,
        TotalAdLifeTimeValue, CurrentAdLifeTimeValue, LastLifeTimeValueSendPrice, TutorialFirstStepShownCount,
        TutorialSecondStepShownCount, TutorialThirdStepShownCount, CheckpointABStatus, PieceHolderABStatus,
        IsServerInMaintenance, IsUserBlocked, IsLightModeActive, IsPayer, IsAdsRemoved,
        IsWelcomeOfferPurchased, IsFirstInterstitialShown, IsFreeReviveUsed, IsPlayValueEventSent,
        IsSignupEventSent, IsGameRated, IsTutorialCompleted, IsGamesTutorialCompleted,
        IsPieceHolderTutorialCompleted, IsHammerTutorialCompleted, IsSwapTutorialCompleted,
        IsMagnetTutorialCompleted, IsSignedInWithFacebook, IsSignedInWithApple, IsSignedInWithGoogle,
        IsVibrationActive, IsFirstMinigameResultShown, IsFirstRateUsShown, IsFirstWelcomeOfferShown,
        IsWeeklyChallengeInfoPopupAutomaticShown, IsFirstUnlockedDailyChallengeMenuPageShown,
        DailyGiftStoreExclamationMarkStatus, MinigameHighScores, MinigamePreviousHighScores,
        WeeklyMinigameLeaderboardHighScores, PreviousDailyChallengeData, CurrentDailyChallengeData,
        WeeklyChallengeData, DailyGiftData, PowerUpLimitData, StarChestQuestData, PiggyBankQuestData,
        WeeklyMinigameLeaderboardData, AllTimeMinigameLeaderboardList, WeeklyMinigameLeaderboardList,
        WeeklyMinigameLeaderboardRewards, ClaimWeeklyMinigameLeaderboardRewardIdList, PowerUps,
        PowerUpsChangeAmounts, PowerUpsUsageAmounts, GoldTransactionServerSyncItems, LevelEndServerSyncItems,
        PurchasedProductTypes, GrantedOneTimePurchaseTransactionIds, GrantedPurchaseTransactionIds)
    bool operator==(const User&) const = default;
};

} // namespace Assets::Scripts
