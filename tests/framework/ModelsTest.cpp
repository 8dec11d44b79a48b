/*
 * Checks the plain data models: their field order, their JSON form and the products built from the
 * purchase list. Most cases write a record to JSON and compare the exact text, so renaming or
 * reordering a field, or renumbering an enum value, breaks them. Some also read the text back and
 * compare whole records, which covers the reading side.
 */
#include "framework/models/BaseGameplayProgress.h"
#include "framework/models/PowerUpData.h"
#include "framework/models/RewardModels.h"
#include "platform/JsonRecord.h"

#include <gtest/gtest.h>

using namespace Assets::VornGames::Common::Scripts;
using Assets::Scripts::WeeklyChallengeRewardTypes;

TEST(Models, WeeklyChallengeRewardKeepsItsValuesInOrder) {
    // The values are given by position, so a change in member order would put them in the wrong
    // fields.
    const WeeklyChallengeReward reward{WeeklyChallengeRewardTypes::PowerUp1, 2, 30};
    EXPECT_EQ(reward.RewardType, WeeklyChallengeRewardTypes::PowerUp1);
    EXPECT_EQ(reward.RewardAmount, 2);
    EXPECT_EQ(reward.RewardInfiniteMinutes, 30);
    // Enums are written as their numbers, so PowerUp1 appears as 3. Renumbering the enum would
    // change the meaning of data already written.
    EXPECT_EQ(platform::ToJson(reward), R"({"RewardType":3,"RewardAmount":2,"RewardInfiniteMinutes":30})");
}

TEST(Models, GameplayProgressRoundTripsAllTwelveValues) {
    // Timestamps past 2038 survive the trip.
    const BaseGameplayProgress progress{4102444800, 4102444000, 1234, 567,    89,   2,
                                        3,          4,          5,    61.25f, true, true};
    const std::string json = platform::ToJson(progress);
    EXPECT_EQ(json,
              R"({"ProgressSaveTimestamp":4102444800,"LevelStartTimestamp":4102444000,"AllTimeScore":1234,)"
              R"("WeeklyScore":567,"StageRewardProgressCollectedScore":89,"ReviveTier":2,)"
              R"("ScoreRewardProgressTier":3,"StageRewardProgressTier":4,)"
              R"("WeeklyChallengeObjectiveCollectAmount":5,"PlayTimeInSeconds":61.25,"IsReviveUsed":true,)"
              R"("IsReviveWithEndGameOfferUsed":true})");
    auto back = platform::FromJson<BaseGameplayProgress>(json);
    // Stops the test on a failed parse, before Value is read.
    ASSERT_TRUE(back) << back.Error();
    EXPECT_EQ(back.Value(), progress);
}

TEST(Models, NestedRewardsAndInventoryEntriesRoundTrip) {
    DailyChallengeReward daily;
    daily.RewardType = Assets::Scripts::DailyChallengeRewardTypes::ThirdReward;
    daily.GoldRewardAmount = 250;
    // Two entries show that the list keeps both its length and its order.
    daily.PowerUpRewards = {{PowerUpTypes::Type1, 1}, {PowerUpTypes::Type3, 2}};
    auto dailyBack = platform::FromJson<DailyChallengeReward>(platform::ToJson(daily));
    ASSERT_TRUE(dailyBack) << dailyBack.Error();
    EXPECT_EQ(dailyBack.Value(), daily);

    // The reward is nested as an object here, not as a list as in the daily reward.
    const ChestQuestReward chest{40, {PowerUpTypes::Type2, 1}};
    EXPECT_EQ(platform::ToJson(chest),
              R"({"GoldRewardAmount":40,"PowerUpReward":{"PowerUpType":2,"PowerUpAmount":1}})");

    const PowerUpData data{PowerUpTypes::Type2, 3, 0};
    EXPECT_EQ(platform::ToJson(data),
              R"({"PowerUpType":2,"PowerUpAmount":3,"PowerUpInfiniteFinishTimestamp":0})");
}

#include "framework/config/InAppPurchaseConfig.h"
#include "framework/models/ScoreRewardProgressConfig.h"

TEST(Models, CheckpointStepDefaultsTo50000) {
    EXPECT_EQ(ScoreRewardProgressConfig{}.GeneratedProgressDataTargetScoreOffset, 50000);
}

// Both identifiers are filled in, so the result shows which one is preferred and not merely which
// one is present.
TEST(Models, StoreIdentifierIsTheGoogleIdEvenWithAnAppleId) {
    using namespace Assets::Scripts;
    const StoreProduct product(ProductTypes::GoldPack2, StoreProductKinds::Consumable, "Gold 2", 500, false,
                               "apple.gold2", "google.gold2");
    EXPECT_EQ(product.GetAppropriateProductId(), "google.gold2");
}

#include <vector>

#include "FrameworkTestSupport.h"

// The first and third entries share GoldPack1 but differ in name, identifier and quantity. Three
// entries therefore give two products in list order, and the quantity stays 100: it is neither
// replaced by 999 nor added up to 1099.
TEST(Models, APurchaseItemListedAgainKeepsTheFirstAndIsReported) {
    using namespace Assets::Scripts;
    frameworktest::ConsoleCapture console;
    InAppPurchaseConfig config;
    config.InAppPurchaseItemConfigList = {
        {ProductTypes::GoldPack1, StoreProductKinds::Consumable, "first", "", "gold1", 100, false},
        {ProductTypes::RemoveAds, StoreProductKinds::NonConsumable, "ads", "", "noads", 1, true},
        {ProductTypes::GoldPack1, StoreProductKinds::Consumable, "second", "", "gold1b", 999, false},
    };
    const std::vector<StoreProduct> products = BuildStoreProducts(config);
    // Must stop the test on a wrong size, since the next lines index into the list.
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].ProductName, "first");
    EXPECT_EQ(products[0].Quantity, 100);
    EXPECT_EQ(products[1].ProductType, ProductTypes::RemoveAds);
    EXPECT_TRUE(products[1].OneTimeOnly);
    // The warning names the product type, not the display name of either entry.
    EXPECT_EQ(
        console.Texts(engine::LogType::Warning),
        std::vector<std::string>{"Product GoldPack1 is configured more than once; the first entry is kept."});
}
