/*
 * Checks the debug options without a panel: each test writes an option by name through Find and
 * then reads the effect where the game keeps it, in the secure store, the config controller or the
 * player record. The fixture builds one set of options over a widget stage, and Read and Write
 * both go through that set.
 */
#include <gtest/gtest.h>

#include "../../player/PlayerWidgetStage.h"
#include "framework/config/ConfigController.h"
#include "platform/UrlOpener.h"
#include "startup/debug/DebugPanelOptions.h"

using namespace Assets::Scripts;

namespace {

class DebugPanelOptionsTest : public ::testing::Test {
protected:
    DebugPanelOptionsTest()
        : config(engine::GameObject::Create("ConfigController").AddComponent<ConfigController>()),
          options(config, *stage.user, stage.store->Secure(), opener, nullptr) {}

    int64_t Read(const char* name) const { return options.Find(name)->Get(); }
    void Write(const char* name, int64_t value) const { options.Find(name)->Set(value); }

    // Members are built in declaration order, and options is constructed from stage, opener and
    // config, so it has to stay last.
    widgettest::PlayerWidgetStage stage;
    platform::UrlOpener opener{"/nonexistent-opener"};
    ConfigController& config;
    DebugPanelOptions options;
};

} // namespace

TEST_F(DebugPanelOptionsTest, TheHighestTierIsNeverBelowSix) {
    EXPECT_EQ(Read("MaxReachTier"), 6) << "nothing stored yet";
    struct Case {
        int64_t written;
        int32_t stored;
    } cases[] = {{3, 6}, {6, 6}, {7, 7}, {12, 12}};
    // Writing 3 stores 6, while 7 is stored unchanged. The -1 default would show a write that
    // never reached the store.
    for (const Case& c : cases) {
        Write("MaxReachTier", c.written);
        EXPECT_EQ(stage.store->Secure().GetInt("dev_max_reach_tier", -1), c.stored) << c.written;
        EXPECT_EQ(Read("MaxReachTier"), c.stored);
    }
}

TEST_F(DebugPanelOptionsTest, AnOverriddenRemoteKeyReadsBackAlsoWhenItWasNeverFetched) {
    ASSERT_FALSE(config.HasFetchedConfig("find_bundle_v4_min_count"));
    Write("FindBundleAlgorithmV4MinCount", 9);
    EXPECT_EQ(config.GetIntConfig("find_bundle_v4_min_count"), 9);
    EXPECT_EQ(Read("FindBundleAlgorithmV4MinCount"), 9);
    Write("RemoteCheckpointAB", 1);
    EXPECT_EQ(config.GetIntConfig("checkpoint_ab"), 1);
}

TEST_F(DebugPanelOptionsTest, PlayerOptionsGoThroughTheRecordWhoseBestScoreOnlyRises) {
    Write("IncreaseHighScore", 5000);
    // 4000 is below the 5000 just written, so the record keeps 5000.
    Write("IncreaseHighScore", 4000);
    EXPECT_EQ(stage.user->GetAllTimeMinigameLeaderboardHighScore(), 5000);
    EXPECT_EQ(options.Find("IncreaseHighScore")->Increment, 1000);
    Write("UserCheckpointAB", 2);
    EXPECT_EQ(stage.user->GetCheckpointABStatus(), 2);
    Write("WelcomeOfferFinishTimestamp", 1'800'000'000);
    EXPECT_EQ(stage.user->GetWelcomeOfferFinishTimestamp(), 1'800'000'000);
    EXPECT_EQ(DebugPanelOptions::Current(), &options);
}
