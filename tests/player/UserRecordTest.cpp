/*
 * Pins down the JSON form in which the player record is stored: its keys and their order, how
 * unset fields are written, and the values a new record starts with. Records are built directly or
 * by PopulatedUser, turned into text or a JSON tree by the platform functions, and in the round
 * trip read back and compared both as objects and as text. No controller or store takes part. A
 * changed key or enum number that fails here would also change how records already stored are
 * read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/JsonRecord.h"
#include "player/model/User.h"

namespace {

using namespace Assets::Scripts;
using namespace std::chrono;
using Assets::VornGames::Common::Scripts::PowerUpData;
using Assets::VornGames::Common::Scripts::PowerUpTypes;
using Assets::VornGames::Common::Scripts::PowerUpUsageData;
using Assets::VornGames::Common::Scripts::WeeklyChallengeReward;

// The stored format: every key of the player record, in order.
const std::vector<std::string> kUserKeys = {"Key1",
                                            "Key2",
                                            "Key3",
                                            "FirstOpenVersion",
                                            "FacebookId",
                                            "AppleId",
                                            "GoogleId",
                                            "AdvertisementId",
                                            "ThirdPartyId",
                                            "ThirdPartyJwt",
                                            "Nickname",
                                            "CountryCode",
                                            "Country",
                                            "Timezone",
                                            "EquippedPetId",
                                            "CurrentRegionId",
                                            "LastOpenSceneName",
                                            "SessionCount",
                                            "RequiredIosVersion",
                                            "RequiredAndroidVersion",
                                            "GoldAmount",
                                            "DailyReviveWithAdUsageCount",
                                            "HighestStarChestQuestTier",
                                            "MaxReachTier",
                                            "HighestScoreRewardProgressTier",
                                            "MaxPassedScoreRewardProgressTier",
                                            "HighestStageRewardProgressCheckpointTier",
                                            "MaxPassedStageRewardProgressTier",
                                            "FindBundleAlgorithmCount1",
                                            "ClaimDailyReviveWithAdNextResetTimestamp",
                                            "ShowWelcomeOfferPopupNextTimestamp",
                                            "WelcomeOfferFinishTimestamp",
                                            "RegisterTimestamp",
                                            "LastLoginTimestamp",
                                            "LastPurchaseTimestamp",
                                            "LastInterstitialWatchTimestamp",
                                            "LastRewardedVideoWatchTimestamp",
                                            "InterstitialShowCountPerDayCheckDay",
                                            "InterstitialShowCountPerDay",
                                            "LastWeeklyMinigameLeaderboardHighScoresResetTimestamp",
                                            "LastDailyGiftDataResetTimestamp",
                                            "LastPowerUpLimitDataResetTimestamp",
                                            "LastWeeklyMinigameLeaderboardDataResetTimestamp",
                                            "TotalPaymentInUsd",
                                            "LastPlayValueSendPrice",
                                            "TotalPlayTime",
                                            "FirstOpenTimestamp",
                                            "LastRetentionSendDay",
                                            "LastPlayTimeSendMinutes",
                                            "MinigameTotalPlayCount",
                                            "DailyMinigameTotalPlayCount",
                                            "LastDailyMinigameTotalPlayCountResetDay",
                                            "MinigameTotalGoldCollectCount",
                                            "LastMinigameTotalGoldCollectSendCount",
                                            "LastMinigameConnectSendMaxReachTier",
                                            "TotalLifeTimeValue",
                                            "TotalAdLifeTimeValue",
                                            "CurrentAdLifeTimeValue",
                                            "LastLifeTimeValueSendPrice",
                                            "TutorialFirstStepShownCount",
                                            "TutorialSecondStepShownCount",
                                            "TutorialThirdStepShownCount",
                                            "CheckpointABStatus",
                                            "PieceHolderABStatus",
                                            "IsServerInMaintenance",
                                            "IsUserBlocked",
                                            "IsLightModeActive",
                                            "IsPayer",
                                            "IsAdsRemoved",
                                            "IsWelcomeOfferPurchased",
                                            "IsFirstInterstitialShown",
                                            "IsFreeReviveUsed",
                                            "IsPlayValueEventSent",
                                            "IsSignupEventSent",
                                            "IsGameRated",
                                            "IsTutorialCompleted",
                                            "IsGamesTutorialCompleted",
                                            "IsPieceHolderTutorialCompleted",
                                            "IsHammerTutorialCompleted",
                                            "IsSwapTutorialCompleted",
                                            "IsMagnetTutorialCompleted",
                                            "IsSignedInWithFacebook",
                                            "IsSignedInWithApple",
                                            "IsSignedInWithGoogle",
                                            "IsVibrationActive",
                                            "IsFirstMinigameResultShown",
                                            "IsFirstRateUsShown",
                                            "IsFirstWelcomeOfferShown",
                                            "IsWeeklyChallengeInfoPopupAutomaticShown",
                                            "IsFirstUnlockedDailyChallengeMenuPageShown",
                                            "DailyGiftStoreExclamationMarkStatus",
                                            "MinigameHighScores",
                                            "MinigamePreviousHighScores",
                                            "WeeklyMinigameLeaderboardHighScores",
                                            "PreviousDailyChallengeData",
                                            "CurrentDailyChallengeData",
                                            "WeeklyChallengeData",
                                            "DailyGiftData",
                                            "PowerUpLimitData",
                                            "StarChestQuestData",
                                            "PiggyBankQuestData",
                                            "WeeklyMinigameLeaderboardData",
                                            "AllTimeMinigameLeaderboardList",
                                            "WeeklyMinigameLeaderboardList",
                                            "WeeklyMinigameLeaderboardRewards",
                                            "ClaimWeeklyMinigameLeaderboardRewardIdList",
                                            "PowerUps",
                                            "PowerUpsChangeAmounts",
                                            "PowerUpsUsageAmounts",
                                            "GoldTransactionServerSyncItems",
                                            "LevelEndServerSyncItems",
                                            "PurchasedProductTypes",
                                            "GrantedOneTimePurchaseTransactionIds",
                                            "GrantedPurchaseTransactionIds"};

// The result follows the order of the text because OrderedJson keeps it; a JSON type that sorts
// its keys would hide a field that moved.
std::vector<std::string> KeysOf(const platform::OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Whole lists are compared, so a key that is added, dropped, renamed or moved fails the test.
// Renaming one is costly for stored records: reading ignores the old name as unknown and leaves
// the field at its default, without an error.
TEST(UserRecordTest, WritesEveryKeyInOrder) {
    const User user("1.4.0", 1'700'000'000, 2026y / December);
    const auto text = platform::ToJson(user);
    const auto parsed = platform::OrderedJson::parse(text);
    EXPECT_EQ(KeysOf(parsed), kUserKeys);
    // Unset texts and never-filled lists are written as values, never as null.
    EXPECT_EQ(parsed["Key1"], "");
    // An empty list is written as an array in the record itself and also inside a nested object.
    EXPECT_TRUE(parsed["PowerUps"].is_array());
    EXPECT_TRUE(parsed["WeeklyChallengeData"]["WeeklyChallengeObjectives"].is_array());
}

// These values come from the User constructor, before a controller repairs anything. The month
// record follows the third argument and not the timestamp: 1,700,000,000 lies in November 2023,
// yet the month is December 2026.
TEST(UserRecordTest, NewRecordDefaults) {
    const User user("1.4.0", 1'700'000'000, 2026y / December);
    EXPECT_EQ(user.FirstOpenVersion, "1.4.0");
    EXPECT_EQ(user.FirstOpenTimestamp, 1'700'000'000);
    // The highest tiers start at 1, the lowest value the controller accepts when it checks a
    // loaded record, while the reach and passed tiers below start at 0.
    EXPECT_EQ(user.HighestStarChestQuestTier, 1);
    EXPECT_EQ(user.HighestScoreRewardProgressTier, 1);
    EXPECT_EQ(user.HighestStageRewardProgressCheckpointTier, 1);
    EXPECT_EQ(user.MaxReachTier, 0);
    EXPECT_EQ(user.MaxPassedScoreRewardProgressTier, 0);
    EXPECT_EQ(user.MaxPassedStageRewardProgressTier, 0);
    EXPECT_EQ(user.CheckpointABStatus, -1);
    EXPECT_EQ(user.PieceHolderABStatus, -1);
    EXPECT_TRUE(user.IsVibrationActive);
    EXPECT_TRUE(user.DailyGiftStoreExclamationMarkStatus);
    EXPECT_EQ(user.StarChestQuestData, (StarChestQuestData{-1, -1}));
    // The pair is a placeholder until the first start, when UserController replaces it with 0 and
    // 3000.
    EXPECT_EQ(user.PiggyBankQuestData, (PiggyBankQuestData{-1, -1}));
    EXPECT_EQ(user.CurrentDailyChallengeData.Month, 12);
    EXPECT_EQ(user.CurrentDailyChallengeData.Year, 2026);
    // Both begin as the same month, so a new record has a complete previous month with its day
    // list instead of an empty one.
    EXPECT_EQ(user.PreviousDailyChallengeData, user.CurrentDailyChallengeData);
}

// The list length follows the calendar, leap years included: 2024 divides by 4 and gives 29 days,
// 2100 divides by 100 but not by 400 and gives 28, and 2000 divides by 400 and gives 29. A rule
// that looked at 4 alone would fail on 2100.
TEST(UserRecordTest, MonthRecordHasOneAvailableEntryPerDay) {
    struct Case {
        year_month month;
        std::size_t days;
    };
    for (const Case& c : {Case{2024y / February, 29}, Case{2023y / February, 28}, Case{2100y / February, 28},
                          Case{2000y / February, 29}, Case{2026y / January, 31}, Case{2026y / April, 30}}) {
        const DailyChallengeData data(c.month);
        // The year labels a failure, as several cases share the month of February. It is cast
        // because a chrono year converts to int only explicitly.
        EXPECT_EQ(data.DayStatusArray.size(), c.days) << static_cast<int>(c.month.year());
        for (auto status : data.DayStatusArray)
            EXPECT_EQ(status, DailyChallengeDayStatusTypes::Available);
    }
}

// Every scalar key gets a value unlike its default; lists and sub-records get content of every kind.
User PopulatedUser() {
    // Working on the JSON form fills a scalar added to User later without a change here. Values
    // unlike the defaults matter because a key that is missing on reading keeps its default: a
    // field skipped by writing or reading would otherwise come back equal and go unnoticed.
    const User fresh("1.4.0", 1'700'000'000, 2024y / February);
    auto json = platform::ToJsonValue(fresh);
    int i = 0;
    for (auto& [key, value] : json.items()) {
        // The counter also moves on for lists and objects, so it gives the key's position: Key1
        // becomes text-1, and GoldAmount, the 21st key, becomes 1021. Different numbers also
        // expose two fields swapped with each other.
        ++i;
        // Each branch keeps the kind of the value, because a key holding the wrong kind is refused
        // on reading. Flipping a boolean makes it differ from its default whichever that was.
        // Lists and nested objects match no branch and stay as they are until the assignments
        // below.
        if (value.is_string())
            value = "text-" + std::to_string(i);
        else if (value.is_boolean())
            value = !value.get<bool>();
        else if (value.is_number_float())
            value = i + 0.1;
        else if (value.is_number_integer())
            value = 1000 + i;
    }
    User user;
    // ASSERT_TRUE is not possible here, as it needs a function that returns void.
    EXPECT_TRUE(platform::ReadJsonValue(json, user));
    // 0.1 has no exact binary form, so the text must carry enough digits for reading to arrive at
    // the same float.
    user.TotalPaymentInUsd = 0.1f;
    // Index 3 is the fourth day. A single entry unlike its neighbours shows that the statuses keep
    // their places.
    user.CurrentDailyChallengeData.DayStatusArray[3] = DailyChallengeDayStatusTypes::Failed;
    user.WeeklyChallengeData.WeeklyChallengeType = WeeklyChallengeTypes::EggChallenge;
    user.WeeklyChallengeData.WeeklyChallengeObjectives.emplace_back(
        40, WeeklyChallengeReward{Assets::Scripts::WeeklyChallengeRewardTypes::Gold, 250, 0});
    user.DailyGiftData = {1, 2, 3, 1'800'000'000};
    user.WeeklyMinigameLeaderboardData = {"week-7", 1'800'000'100};
    // Each leaderboard holds a list of entries of its own, so reading is tested on a list within a
    // list. The weekly form below also carries the week's id and end in the board and the id again
    // in its entry.
    user.AllTimeMinigameLeaderboardList.push_back(
        {"calvix", "alltime", {{"uid", "Pet12345", "TR", "{}", 1, 999}}});
    user.WeeklyMinigameLeaderboardList.push_back(
        {"calvix", "weekly", "week-7", 1'800'000'100, {{"uid", "week-7", "Pet12345", "TR", "{}", 2, 500}}});
    user.WeeklyMinigameLeaderboardRewards.push_back({"calvix", "r-1", "week-6", 1'799'000'000, 3, 400, {75}});
    user.ClaimWeeklyMinigameLeaderboardRewardIdList = {"r-0", ""};
    user.PowerUps = {{PowerUpTypes::Type1, 3, 0}, {PowerUpTypes::Type3, 1, 1'800'000'200}};
    user.PowerUpsUsageAmounts = {{PowerUpTypes::Type2, 4}};
    // Both kinds of sync item take the shared values first, which are type, id and time, and then
    // their own. The written keys follow the same order.
    user.GoldTransactionServerSyncItems.emplace_back(ServerSyncTypes::GoldTransaction,
                                                     "0f8fad5b-d9cb-469f-a165-70867728950e", 1'800'000'300,
                                                     CoinTransactionTypes::Consume, 900);
    user.LevelEndServerSyncItems.emplace_back(
        ServerSyncTypes::LevelEnd, "7c9e6679-7425-40de-944b-e07fc1f90ae7", 1'800'000'400, "calvix", 0, 1234,
        567, std::vector<std::string>{"r-1"}, std::vector<PowerUpData>{{PowerUpTypes::Type2, -1, 0}});
    user.PurchasedProductTypes = {ProductTypes::RemoveAds, ProductTypes::StarterBundle};
    return user;
}

// The first record has its defaults and empty lists, the second has content in them. Comparing the
// records alone would miss a field that operator== leaves out, so the text written from the record
// just read must match the first text too.
TEST(UserRecordTest, RoundTripsEveryField) {
    for (const User& original : {User("1.4.0", 1'700'000'000, 2026y / March), PopulatedUser()}) {
        const std::string text = platform::ToJson(original);
        const auto read = platform::FromJson<User>(text);
        // Stops the test on a failed read, since the lines below need Value() to hold a record.
        ASSERT_TRUE(read) << read.Error();
        EXPECT_EQ(read.Value(), original);
        EXPECT_EQ(platform::ToJson(read.Value()), text);
    }
}

TEST(UserRecordTest, SyncItemsKeepBaseKeysFirstAndTypesAsNumbers) {
    // The references gold and levelEnd point into this tree, so it has to stay alive as long as
    // they are used.
    const auto json = platform::ToJsonValue(PopulatedUser());
    const auto& gold = json["GoldTransactionServerSyncItems"][0];
    // ServerSyncType, Id and Timestamp lead in both kinds of item, followed by the fields of that
    // kind. The comparison is ordered, so writing the shared fields last would fail.
    EXPECT_EQ(KeysOf(gold), (std::vector<std::string>{"ServerSyncType", "Id", "Timestamp",
                                                      "GoldTransactionType", "GoldAmount"}));
    // Enums are stored as numbers, so renumbering an enumerator would give stored records another
    // meaning. The numbers belong to one enum each: 20 is Consume as a gold transaction type and
    // LevelEnd as a sync type.
    EXPECT_EQ(gold["ServerSyncType"], 12);
    EXPECT_EQ(gold["GoldTransactionType"], 20);
    const auto& levelEnd = json["LevelEndServerSyncItems"][0];
    EXPECT_EQ(KeysOf(levelEnd),
              (std::vector<std::string>{"ServerSyncType", "Id", "Timestamp", "GameId", "CrystalAmount",
                                        "Score", "WeeklyScore", "ClaimWeeklyMinigameLeaderboardRewardIdList",
                                        "ChangePowerUpsAmountsList"}));
    EXPECT_EQ(levelEnd["ServerSyncType"], 20);
    // RemoveAds is stored as 200 and StarterBundle as 400, in the order of the list.
    EXPECT_EQ(json["PurchasedProductTypes"], (platform::OrderedJson{200, 400}));
}

// Reading is lenient about which keys are there and strict about their content. An absent key
// leaves the default in place, as with tier 1 here, and an unknown key is ignored, so records
// written with a different set of fields still load.
TEST(UserRecordTest, MissingKeysKeepDefaultsAndBadTextIsRefused) {
    const auto sparse = platform::FromJson<User>(R"({"GoldAmount": 50, "Unknown": 1})");
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->GoldAmount, 50);
    EXPECT_EQ(sparse->HighestStarChestQuestTier, 1);
    EXPECT_TRUE(sparse->IsVibrationActive);

    // Text where a number belongs refuses the whole record instead of leaving that one field at
    // its default, and so does text that ends before the closing brace. The caller therefore gets
    // a failure to handle and not a partly filled User.
    EXPECT_FALSE(platform::FromJson<User>(R"({"GoldAmount": "lots"})"));
    EXPECT_FALSE(platform::FromJson<User>(R"({"GoldAmount": 5)"));
}

} // namespace
