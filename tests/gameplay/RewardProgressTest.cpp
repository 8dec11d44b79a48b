/*
 * Checks how a score turns into tiers, targets, gold and bar fill, first through free lookup
 * functions on hand-made and default tables, then through live components. The pure lookups need
 * no engine; the bar and configuration tests create game objects under a Runtime and tick it by
 * hand, so time moves only when a test says so. The configuration tests feed JSON text into a
 * config controller and read back the gameplay and menu tables built from it. The last two tests
 * drive a game run from the menu scene, where settings have to be in place before the game is
 * opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../support/ConsoleCapture.h"
#include "../support/TempFolder.h"
#include "GameRun.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "framework/config/ConfigController.h"
#include "framework/registry/ControllerManager.h"
#include "gameplay/RewardProgressBars.h"
#include "gameplay/RewardProgressConfigs.h"
#include "menu/MenuPlugIns.h"
#include "platform/PreferenceStore.h"
#include "plugins/VornLog/VornLogController.h"

using namespace Assets::VornGames::Game::Scripts;
namespace S = ::Assets::Scripts;

namespace {

// Small table with targets that are easy to follow by hand. Its list ends at 2000, so tier 4 is
// the first generated one, at 2000 + 50000 = 52000, and tier 5 follows at 102000.
ScoreRewardProgressConfig ThreeCheckpoints() {
    ScoreRewardProgressConfig config;
    config.GeneratedProgressDataTargetScoreOffset = 50000;
    config.ScoreRewardProgressDataList = {{1, 500}, {2, 1000}, {3, 2000}};
    return config;
}

TEST(CheckpointLookups, ListedThenGeneratedTargets) {
    const ScoreRewardProgressConfig config = ThreeCheckpoints();
    // A tier spans from its previous target to its current one: tier 3 runs from 1000 to 2000.
    EXPECT_EQ(GetPreviousTargetScoreFromTier(config, 3), 1000);
    EXPECT_EQ(GetCurrentTargetScoreFromTier(config, 3), 2000);
    EXPECT_EQ(GetCurrentTargetScoreFromTier(config, 4), 52000);
    EXPECT_EQ(GetCurrentTargetScoreFromTier(config, 5), 102000);
    // The first tier has no entry before it and starts from 0, and tier 0, which lies below the
    // list, also gives 0 instead of reading outside it.
    EXPECT_EQ(GetPreviousTargetScoreFromTier(config, 1), 0);
    EXPECT_EQ(GetCurrentTargetScoreFromTier(config, 0), 0);
    const ScoreRewardProgressConfig shipped = DefaultScoreRewardProgressConfig();
    // The shipped list has eleven entries, so tier 12 is its first generated target. Two steps of
    // 50000 further, tier 14 stands at 250000.
    EXPECT_EQ(GetCurrentTargetScoreFromTier(shipped, 12), 150000);
    EXPECT_EQ(GetCurrentTargetScoreFromTier(shipped, 14), 250000);
}

// The tier a score fills towards; past the list the generated checkpoints count, so a resumed game at
// 60000 points fills tier 5 (102000), not tier 4 again (52000, passed already).
TEST(CheckpointLookups, TheTierOfAScoreCountsGeneratedCheckpoints) {
    const ScoreRewardProgressConfig config = ThreeCheckpoints();
    // The pairs sit on both sides of the boundaries. A score equal to a target has passed it, so
    // 499 is still tier 1 while 500 is already tier 2, and the same holds for generated targets:
    // 51999 gives 4, 52000 gives 5.
    const std::pair<int, int> cases[] = {{0, 1},     {499, 1},   {500, 2},   {1999, 3},  {2000, 4},
                                         {51999, 4}, {52000, 5}, {60000, 5}, {102000, 6}};
    for (auto [score, tier] : cases) {
        EXPECT_EQ(GetTierFromScore(config, score), tier) << "score " << score;
        // Ties the two lookups together: the tier found for a score must have a target strictly
        // above that score, otherwise a bar would begin already full.
        EXPECT_LT(score, GetCurrentTargetScoreFromTier(config, tier)) << "score " << score;
    }
}

// The width is the current target minus the previous one, and the division drops the remainder:
// (5550 - 3000) / 100 gives 25, not 25.5. A stage passes its own target as the width, so 99 points
// earn 0 gold.
TEST(RewardGold, IsTheWidthOverAHundred) {
    EXPECT_EQ(CalculateScoreRewardEarnedGoldAmount(1000, 500), 5);
    EXPECT_EQ(CalculateScoreRewardEarnedGoldAmount(5550, 3000), 25);
    EXPECT_EQ(CalculateScoreRewardEarnedGoldAmount(500, 0), 5);
    EXPECT_EQ(CalculateStageRewardEarnedGoldAmount(1050), 10);
    EXPECT_EQ(CalculateStageRewardEarnedGoldAmount(99), 0);
}

TEST(StageLookups, StarterStagesThenTheCycleByTheTiersRemainder) {
    const StageRewardProgressConfig config{{300, 500, 800}, {1000, 1200, 1500, 2000}};
    // Tiers 1 to 3 read the starter list. After that the tier's remainder by the cycle's length
    // picks the entry: 4 % 4 and 8 % 4 are both 0 and give 1000, while 5 % 4 is 1 and gives 1200.
    // Tier 0 has no stage and gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 300}, {3, 800}, {4, 1000}, {5, 1200}, {8, 1000}};
    for (auto [tier, target] : cases)
        EXPECT_EQ(GetStageRewardProgressTargetCollectScoreFromTier(&config, tier), target)
            << "stage " << tier;
    // A null config is an accepted input and gives a target of 0.
    EXPECT_EQ(GetStageRewardProgressTargetCollectScoreFromTier(nullptr, 3), 0);
}

// The shipped tables make the walks that place a player agree with the lookup the bar and the fills
// use: collecting exactly the points of stages 1..t from stage 1 reaches stage t + 1 with nothing over.
TEST(StageLookups, TheShippedTablesWalkAndLookUpTheSameStages) {
    // The two tables are temporaries held by the braced list, which lives until the loop ends, so
    // the reference stays valid in the body.
    for (const StageRewardProgressConfig& config :
         {DefaultStageRewardProgressConfig(), SecondStageRewardProgressConfig()}) {
        int points = 0;
        for (int tier = 1; tier <= 30; ++tier) {
            // Running sum of the targets of stages 1 to tier, which is exactly the score at which
            // stage tier + 1 begins.
            points += GetStageRewardProgressTargetCollectScoreFromTier(&config, tier);
            EXPECT_EQ(GetStageRewardProgressTierFromScore(&config, points), tier + 1)
                << "after stage " << tier;
            EXPECT_EQ(GetStageRewardProgressTierFromStartTierAndScore(&config, 1, points), tier + 1);
            // Seven points past the boundary must come back as 7 collected in the new stage. This
            // holds because the targets checked here are all larger than 7.
            EXPECT_EQ(GetStageRewardProgressTierCollectedScoreFromStartTierAndScore(&config, 1, points + 7),
                      7);
        }
    }
    const StageRewardProgressConfig config = DefaultStageRewardProgressConfig();
    // A checkpoint lookup rounds down to the last checkpoint stage reached: 0 points stay at stage
    // 1, and 2600 points, which just open stage 5, already count as checkpoint 5.
    EXPECT_EQ(GetStageRewardProgressCheckpointTierFromScore(&config, 0), 1);
    EXPECT_EQ(GetStageRewardProgressCheckpointTierFromScore(&config, 2600), 5); // stage 5 just begun
    // With no config the walk can't take a step, so the start tier 4 comes back whatever the
    // score.
    EXPECT_EQ(GetStageRewardProgressTierFromStartTierAndScore(nullptr, 4, 5000), 4);
}

// A player who never passed a stage is placed by the best score (a new game starts at its checkpoint)
// or, in a resumed game, by the game's score counted from that checkpoint. Stages begin at 300, 800,
// 1600, 2600 (stage 5), 3600 and 4800 points.
TEST(StageLookups, APlayerNewToTheStageTrackStartsFromTheCheckpointOfTheirBest) {
    // The first three fields are what goes into the placement; the last four are the stage, the
    // points collected in it, the highest stage passed and the highest checkpoint expected from
    // it.
    struct Case {
        bool resumed;
        int score, best;
        int stage, collected, maxPassed, checkpoint;
    };
    // For the resumed game with score 1500 and best 3000, the best gives checkpoint 5. Stage 5
    // takes 3600 - 2600 = 1000 points, so 1500 counted from there reaches stage 6 with 500
    // collected, and stage 5 is the highest passed. In a new game with best 1000, stage 2 counts
    // as passed, yet play starts at stage 1 because stage 5 was not reached.
    const Case cases[] = {
        {false, 0, 0, 1, 0, 0, 1},     {false, 0, 1000, 1, 0, 2, 1}, {false, 0, 3000, 5, 0, 4, 5},
        {true, 100, 0, 1, 100, 0, 1},  {true, 900, 0, 3, 100, 2, 1}, {true, 1500, 3000, 6, 500, 5, 5},
        {true, 3000, 0, 5, 400, 4, 5},
    };
    const StageRewardProgressConfig config = DefaultStageRewardProgressConfig();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.resumed ? "resumed" : "new") << " game, score " << c.score << ", best " << c.best);
        const StageTrackPlacement placed = PlaceOnStageTrack(&config, c.resumed, c.score, c.best);
        EXPECT_EQ(placed.stageRewardProgressTier, c.stage);
        EXPECT_EQ(placed.stageRewardProgressCollectedScore, c.collected);
        EXPECT_EQ(placed.maxPassedStageRewardProgressTier, c.maxPassed);
        EXPECT_EQ(placed.highestStageRewardProgressCheckpointTier, c.checkpoint);
    }
}

// The bar's fill: between the previous and the current target, never past the target, and a change of
// less than two points set at once.
TEST(CheckpointBar, FillsBetweenItsTargetsAndStopsAtTheTarget) {
    engine::Runtime runtime;
    auto& bar = engine::GameObject::Create("Bar").AddComponent<GameplayScoreRewardProgressBarUI>();
    const ScoreRewardProgressConfig config = ThreeCheckpoints();
    bar.UseConfig(&config);
    bar.PrepareScoreRewardProgressBarUI(2, 750);
    // Tier 2 runs from 500 to 1000, so 750 is halfway: (750 - 500) / 500 = 0.5, which the bar
    // scales by 0.967.
    EXPECT_FLOAT_EQ(bar.FillAmount(), 0.5f * 0.967f);
    // A step of one point is below the two-point limit, so the new score shows without a tick.
    bar.StartFillProgressBarTween(751);
    EXPECT_EQ(bar.ShownScore(), 751);
    bar.StartFillProgressBarTween(5000);
    // Forty frames of 1/60 second, about 0.67 seconds, let the fill run to its end before the
    // result is read.
    for (int i = 0; i < 40; ++i)
        runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(bar.ShownScore(), 1000);
    EXPECT_TRUE(bar.IsProgressBarFilled());
    // The score is still 5000 but the target is now 2000. No separate fill call follows, so the
    // switch itself has to start the next fill, which again stops at its target.
    bar.SwitchToNextTargetScore(3, 5000);
    EXPECT_EQ(bar.GetCurrentTargetScore(), 2000);
    for (int i = 0; i < 40; ++i)
        runtime.Tick(1.0 / 60.0);
    EXPECT_EQ(bar.ShownScore(), 2000);
}

// The remote checkpoint list rewrites the targets it has, of the gameplay and the menu tables alike,
// when the game can use it; otherwise the list's default, otherwise the shipped tables.
class CheckpointConfigTest : public ::testing::Test {
protected:
    // Wires the config controller to a preference store in a temporary folder and puts it in the
    // registry. This happens before a test creates its tables component, so the controller is in
    // place by then.
    CheckpointConfigTest() {
        registry = &engine::GameObject::Create("ControllerManager").AddComponent<S::ControllerManager>();
        auto opened = platform::PreferenceStore::Open(folder.Path(), [](std::string_view) {});
        store = std::move(opened.Value());
        config = &engine::GameObject::Create("ConfigController").AddComponent<S::ConfigController>();
        config->UsePreferenceStore(*store);
        registry->ConfigController = config;
    }
    // Sets up the texts first, then creates a new tables component and gives it one frame before
    // returning it. An empty remote text means that no remote value is set. The config controller
    // is shared between calls, while the tables component is new for each call.
    const S::ScoreRewardProgressConfigController& Fetch(const std::string& defaultText,
                                                        const std::string& remote) {
        S::ABTestingConfig defaults;
        defaults.DefaultStringVariantsConfigList.emplace_back(
            S::ScoreRewardProgressConfigController::kConfigKey, defaultText);
        config->Init(defaults);
        if (!remote.empty())
            config->SetStringConfig(S::ScoreRewardProgressConfigController::kConfigKey, remote);
        auto& tables =
            engine::GameObject::Create("Tables").AddComponent<S::ScoreRewardProgressConfigController>();
        runtime.Tick(1.0 / 60.0);
        return tables;
    }
    // Reduces a table to its targets so that whole lists can be compared at once. The entries'
    // Index values are left out and need their own check.
    static std::vector<int> Targets(const ScoreRewardProgressConfig& config) {
        std::vector<int> targets;
        for (const auto& entry : config.ScoreRewardProgressDataList)
            targets.push_back(entry.TargetScore);
        return targets;
    }

    // Members are built in this order, so the runtime exists before the constructor body creates
    // game objects. They are destroyed in reverse, so the store goes before the folder it was
    // opened in.
    engine::Runtime runtime;
    testing_support::TempFolder folder;
    std::unique_ptr<platform::PreferenceStore> store;
    S::ControllerManager* registry = nullptr;
    S::ConfigController* config = nullptr;
};

TEST_F(CheckpointConfigTest, WhichTextRewritesTheTables) {
    const std::string remote =
        R"({"checkpointProgressDataList":[700,1400,2100],"checkpointFrequencyAfterLastElement":9000})";
    const std::string fallback =
        R"({"checkpointProgressDataList":[600],"checkpointFrequencyAfterLastElement":7000})";
    // Read from the default table rather than written out, so the expectations follow the shipped
    // targets if these change.
    const std::vector<int> shipped = Targets(DefaultScoreRewardProgressConfig());
    struct Case {
        const char* what;
        std::string defaultText, remote;
        int first, offset;
    };
    // A refused text is dropped as a whole: a remote list of 700 with a step of 0 gives the
    // default's 600 and 7000, never 700 combined with 7000. Both numbers are therefore checked in
    // each case.
    const Case cases[] = {
        {"a usable remote list", fallback, remote, 700, 9000},
        {"remote not JSON", fallback, "plainword", 600, 7000},
        {"remote targets not rising", fallback,
         R"({"checkpointProgressDataList":[700,700],"checkpointFrequencyAfterLastElement":9000})", 600, 7000},
        {"remote target not positive", fallback,
         R"({"checkpointProgressDataList":[0,700],"checkpointFrequencyAfterLastElement":9000})", 600, 7000},
        {"remote step not positive", fallback,
         R"({"checkpointProgressDataList":[700],"checkpointFrequencyAfterLastElement":0})", 600, 7000},
        {"default not JSON either", "{oops", "plainword", shipped[0], 50000},
        // Written over the shipped 500, 1000, 2000, 3000, ... the list would fall from 4000 to 3000.
        {"merged table falls", fallback,
         R"({"checkpointProgressDataList":[1000,2500,4000],"checkpointFrequencyAfterLastElement":9000})", 600,
         7000},
        {"merged default falls too",
         R"({"checkpointProgressDataList":[900,2500,4000],"checkpointFrequencyAfterLastElement":7000})",
         R"({"checkpointProgressDataList":[1000,2500,4000],"checkpointFrequencyAfterLastElement":9000})",
         shipped[0], 50000},
    };
    for (const Case& c : cases) {
        const S::ScoreRewardProgressConfigController& tables = Fetch(c.defaultText, c.remote);
        // Stops the test on a null table, since the next line dereferences it.
        ASSERT_NE(tables.GetScoreRewardProgressConfig(), nullptr) << c.what;
        const ScoreRewardProgressConfig& gameplay = *tables.GetScoreRewardProgressConfig();
        EXPECT_EQ(gameplay.ScoreRewardProgressDataList.front().TargetScore, c.first) << c.what;
        EXPECT_EQ(gameplay.GeneratedProgressDataTargetScoreOffset, c.offset) << c.what;
        const auto& menu = *tables.GetMenuScoreProgressConfig();
        EXPECT_EQ(menu.MenuScoreProgressDataList.front().TargetScore, c.first) << c.what;
        EXPECT_EQ(menu.GeneratedProgressDataTargetScoreOffset, c.offset) << c.what;
    }
    // Three remote targets for eleven entries: only the first three change.
    const auto& tables = Fetch(fallback, remote);
    // The fourth shipped target, 3000, lies above 2100, so the merged list still rises and is
    // accepted. Entries 4 to 11 keep their shipped targets.
    std::vector<int> expected = shipped;
    expected[0] = 700, expected[1] = 1400, expected[2] = 2100;
    EXPECT_EQ(Targets(*tables.GetScoreRewardProgressConfig()), expected);
    // Index counts from 1, so the entry at position 3 keeps Index 4 after the rewrite.
    EXPECT_EQ(tables.GetScoreRewardProgressConfig()->ScoreRewardProgressDataList[3].Index, 4);
}

TEST_F(CheckpointConfigTest, ARefusedListIsLogged) {
    // The logging switch is static and shared by the whole test program, so it has to be on before
    // the fetch that should log.
    VornLog::VornLogController::IsLoggingEnabled = true;
    testing_support::ConsoleCapture console;
    Fetch("",
          R"({"checkpointProgressDataList":[1000,2500,4000],"checkpointFrequencyAfterLastElement":9000})");
    // Switched off before the assertions, because a failing ASSERT leaves the test at once and
    // would keep logging on for later tests.
    VornLog::VornLogController::IsLoggingEnabled = false;
    ASSERT_EQ(console.Count(engine::LogType::Warning), 1u);
    EXPECT_NE(console.Texts(engine::LogType::Warning).front().find("checkpoint"), std::string::npos);
}

// A stage-track game shows the stage bar: this stage, the next and the checkpoint ahead, which always
// carries its flag; a stage that is a checkpoint carries one too.
TEST(StageBar, ShowsTheStagesAheadWithTheCheckpointsFlags) {
    testing_support::TempFolder folder;
    gameplaytest::GameRun run(folder.Path());
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    // Set after the menu scene is reached and before the game opens, so the opening game finds the
    // stage track selected.
    run.Registry().ConfigController->SetIntConfig("stage_reward_progress_ab", 1);
    run.OpenGame();
    GameplayStageRewardProgressBarUI& bar = *run.Scene()->GetRewardProgressBars().stage;
    ASSERT_TRUE(bar.IsShown());
    run.Screenshot("gameplay-stage-bar.png");
    struct Case {
        int tier;
        const char *current, *next, *checkpoint;
        bool currentFlag, nextFlag;
    };
    // Stage 4 shows why the third indicator looks beyond the next stage: 5 is a checkpoint but
    // already stands in the next indicator, where it has its flag, so the checkpoint indicator
    // moves on to 10.
    for (const Case& c : {Case{1, "1", "2", "5", false, false}, Case{4, "4", "5", "10", false, true},
                          Case{5, "5", "6", "10", true, false}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.tier);
        bar.PrepareStageRewardProgressBarUI(c.tier, 0);
        EXPECT_EQ(bar._currentStageIndicatorStageIdText->Text(), c.current);
        EXPECT_EQ(bar._nextStageIndicatorStageIdText->Text(), c.next);
        EXPECT_EQ(bar._checkpointStageIndicatorStageIdText->Text(), c.checkpoint);
        EXPECT_EQ(bar._currentStageIndicatorCheckpointFlag->ActiveSelf(), c.currentFlag);
        EXPECT_EQ(bar._nextStageIndicatorCheckpointFlag->ActiveSelf(), c.nextFlag);
        EXPECT_TRUE(bar._checkpointStageIndicatorCheckpointFlag->ActiveSelf());
    }
}

// The menu's score gauge of a checkpoint player takes its targets from the same tables as the game's bar.
TEST(RewardTrackWiring, TheMenuGaugeOfACheckpointPlayerUsesTheGamesTables) {
    testing_support::TempFolder folder;
    gameplaytest::GameRun run(folder.Path());
    ASSERT_TRUE(run.RunUntilScene("MenuScene"));
    const S::MenuPlugIns* plugIns = S::MenuPlugIns::Current();
    ASSERT_NE(plugIns, nullptr);
    // The hook is a callable that may be unset, so it is tested before it is called.
    ASSERT_TRUE(plugIns->CheckpointScoreProgressConfig);
    // Compares addresses, not contents: a separate copy with equal targets would fail, as it would
    // not follow a remote rewrite of the game's tables.
    EXPECT_EQ(plugIns->CheckpointScoreProgressConfig(),
              run.Registry().ScoreRewardProgressConfigController->GetMenuScoreProgressConfig());
}

} // namespace
