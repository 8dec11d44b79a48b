/*
 * Checks which score the menu aims the player at and how its bars show progress. The first tests
 * call the target and description functions directly, with scores on both sides of the table's
 * end. The gauge tests put an old and a new best score in the player record, build the bar and
 * step a manual clock to catch its texts and end callback at known times. Stage path numbers and
 * the daily limit bar follow.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../player/PlayerWidgetStage.h"
#include "live/DailyLimitController.h"
#include "menu/MenuDailyLimitBarUI.h"
#include "menu/MenuScoreProgress.h"
#include "menu/MenuScoreProgressBarUI.h"
#include "menu/MenuStagePathBarUI.h"
#include "player/UserController.h"

namespace {

namespace S = ::Assets::Scripts;

// A target is the first one above the score, so reaching 500 exactly moves on to 1000. Past the
// table the targets continue in steps of 50,000 with consecutive indices: 600,000 aims at 650,000,
// index 14.
TEST(MenuScoreProgress, TargetsComeFromTheTableThenInStepsPastItsEnd) {
    S::MenuScoreProgressConfig config = S::DefaultMenuScoreProgressConfig();
    const int last = config.MenuScoreProgressDataList.back().TargetScore; // 500,000, index 11
    const int step = config.GeneratedProgressDataTargetScoreOffset;       // 50,000
    struct Case {
        int score;
        int target;
        int index;
    };
    // The last two indices are worked out from the step: (40,050,000 - 500,000) / 50,000 is 791,
    // plus 11 gives 802, and one step further 803.
    const Case cases[] = {
        {0, 500, 1},
        {499, 500, 1},
        {500, 1000, 2},
        {last - 1, last, 11},
        {last, last + step, 12},
        {last + 2 * step, last + 3 * step, 14},
        // Past 2^25 a single-precision division rounds 40,049,999 up to the next multiple and would aim
        // one step too far.
        {40'049'999, 40'050'000, 11 + (40'050'000 - last) / step},
        {40'050'000, 40'100'000, 11 + (40'100'000 - last) / step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        const S::MenuScoreProgressData target =
            S::GetTargetMenuScoreProgressDataFromHighScore(config, c.score, false);
        EXPECT_EQ(target.TargetScore, c.target);
        EXPECT_EQ(target.Index, c.index);
    }
    const S::MenuScoreProgressData generated =
        S::GetTargetMenuScoreProgressDataFromHighScore(config, last + 2 * step, false);
    EXPECT_EQ(S::MenuScoreProgressDescription(generated, false), "0.1% passed this score!");
    // 600,000 leads to index 14, three past the table's last entry, and the IQ has risen by one
    // for each of those steps.
    EXPECT_EQ(generated.TargetIQ, config.MenuScoreProgressDataList.back().TargetIQ + 3);
}

TEST(MenuScoreProgress, CheckpointTargetsPastTheTableTakeTheirListEntryAndAFormByIndex) {
    S::MenuScoreProgressConfig config = S::DefaultMenuScoreProgressConfig();
    config.MenuScoreCheckpointProgressDataList = {{12, 0, 7, 4200, 0.5f}, {13, 0, 8, 3100, 0.4f}};
    const int last = config.MenuScoreProgressDataList.back().TargetScore;
    const int step = config.GeneratedProgressDataTargetScoreOffset;

    const S::MenuScoreProgressData twelfth =
        S::GetTargetMenuScoreProgressDataFromHighScore(config, last, true);
    EXPECT_EQ(twelfth.Index, 12);
    EXPECT_EQ(twelfth.TargetPassNumber, 4200);
    // The lookup changes the config it is given: the computed 550,000 is written into the list
    // entry.
    EXPECT_EQ(config.MenuScoreCheckpointProgressDataList[0].TargetScore, last + step);
    EXPECT_EQ(S::MenuScoreProgressDescription(twelfth, true), "4200 people passed\nthis score!");

    // Beyond the list: the last entry's figures.
    const S::MenuScoreProgressData beyond =
        S::GetTargetMenuScoreProgressDataFromHighScore(config, last + 5 * step, true);
    // The target is six steps past the table, 11 + 6 = 17, while the figures come from the entry
    // for 13.
    EXPECT_EQ(beyond.Index, 17);
    EXPECT_EQ(beyond.TargetPassNumber, 3100);

    const S::MenuScoreProgressData eleventh =
        S::GetTargetMenuScoreProgressDataFromHighScore(config, last - 1, true);
    EXPECT_EQ(S::MenuScoreProgressDescription(eleventh, true), "0.8% passed this score!");
}

// The gauge's three cases on the manual clock: nothing to show, a count-up, a target reached.
class MenuScoreBar : public ::testing::Test {
protected:
    void Prepare(int previousBest, int best) {
        user.SetAllTimeMinigamePreviousLeaderboardHighScore(previousBest);
        user.SetAllTimeMinigameLeaderboardHighScore(best);
        bar = &S::BuildMenuScoreProgressBar(stage.Area());
        stage.Tick();
        bar->PrepareScoreProgressUI();
        bar->PlayScoreProgressAnimations([this](bool p) {
            played = p;
            at = stage.runtime.GetTime().TimeSinceStartup();
        });
        start = stage.runtime.GetTime().TimeSinceStartup();
    }

    widgettest::PlayerWidgetStage stage;
    // Initialised from `stage`, so it has to stay declared after it.
    S::UserController& user = *stage.user;
    S::MenuScoreProgressBarUI* bar = nullptr;
    // Empty until the callback comes; then false means that nothing was animated and true that
    // something was.
    std::optional<bool> played;
    double at = 0;
    double start = 0;
};

TEST_F(MenuScoreBar, WithNoNewBestNothingPlays) {
    Prepare(0, 0);
    ASSERT_TRUE(played.has_value());
    EXPECT_FALSE(*played);
    EXPECT_EQ(bar->_targetScoreText->Text(), "500");
    EXPECT_EQ(bar->_bestScoreText->Text(), "0");
}

TEST_F(MenuScoreBar, ANewBestBelowTheTargetCountsUpInTwoSeconds) {
    Prepare(100, 420);
    // The new best is stored as the previous one before the count-up has ended, while the label
    // still begins at 100.
    EXPECT_EQ(user.GetAllTimeMinigamePreviousLeaderboardHighScore(), 420);
    EXPECT_EQ(bar->_bestScoreText->Text(), "100");
    stage.Run(1.9);
    EXPECT_FALSE(played.has_value());
    stage.Run(0.2);
    ASSERT_TRUE(played.has_value());
    EXPECT_TRUE(*played);
    // The callback lands on a frame, so one and a half frames at 60 per second, 0.025 s, are
    // allowed.
    EXPECT_NEAR(at - start, 2.0, 1.5 / 60);
    EXPECT_EQ(bar->_bestScoreText->Text(), "420");
    EXPECT_EQ(bar->_targetScoreText->Text(), "500");
}

TEST_F(MenuScoreBar, ReachingTheTargetSwapsItAtTwoPointTwoSecondsAndEndsAtThreePointNine) {
    Prepare(100, 1200);
    // The checks fall at 2.1, 2.3 and 4.0 s, around the swap at 2.2 and after the end at 3.9. A
    // best of 1200 passes both 500 and 1000, so the label goes straight to 2000.
    stage.Run(2.1);
    EXPECT_EQ(bar->_targetScoreText->Text(), "500");
    stage.Run(0.2);
    EXPECT_EQ(bar->_targetScoreText->Text(), "2000");
    EXPECT_FALSE(played.has_value());
    stage.Run(1.7);
    ASSERT_TRUE(played.has_value());
    EXPECT_TRUE(*played);
    EXPECT_NEAR(at - start, 3.9, 1.5 / 60);
}

TEST(MenuStagePath, ItemNumbersAndCrownsFollowTheRemoteVariant) {
    struct Case {
        int variant, item, highest, maxPassed;
        int number;
        bool crown;
    };
    // Variant 1 counts on from `highest` (7 + 3 = 10), and variant 2 goes from 7 to the multiples
    // of five, 10 and 15. Variants 0 and 5 start after `maxPassed` (9 + 1 + 2 = 12). In these rows
    // the crowns fall on the numbers divisible by five.
    const Case cases[] = {
        {1, 0, 7, 3, 7, false}, {1, 3, 7, 3, 10, true}, {2, 0, 7, 3, 7, false}, {2, 1, 7, 3, 10, true},
        {2, 2, 7, 3, 15, true}, {0, 0, 7, 3, 4, false}, {0, 1, 7, 3, 5, true},  {5, 2, 7, 9, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << "/" << c.item);
        const int number = S::StagePathItemNumber(c.variant, c.item, c.highest, c.maxPassed);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(S::StagePathItemHasCrown(c.variant, c.item, number), c.crown);
    }
}

} // namespace

namespace {

// The daily limit is switched off: the bar shows its progress bar and never starts a countdown, also
// when the player record's events ask it to look again.
TEST(MenuDailyLimitBar, WithTheLimitOffShowsOnlyItsBar) {
    widgettest::PlayerWidgetStage stage;
    auto& limit = engine::GameObject::Create("DailyLimitController").AddComponent<S::DailyLimitController>();
    stage.registry->DailyLimitController = &limit;
    S::MenuDailyLimitBarUI& bar = S::BuildMenuDailyLimitBar(stage.Area());
    // Hidden by hand, so that finding it active shows that the bar itself turned it on.
    bar._progressBar->GetGameObject().SetActive(false);
    stage.Run(0.1);
    EXPECT_TRUE(bar._progressBar->GetGameObject().ActiveSelf());
    stage.user->OnEquippedPetChanged.Invoke();
    stage.Run(2.0);
    EXPECT_FALSE(bar.IsCountingDown());
    EXPECT_EQ(bar._progressTexts[0]->Text(), "");
}

} // namespace
