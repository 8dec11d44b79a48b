/*
 * Runs a checkpoint or stage fill on a scene whose game steps are empty, answers the reward popup
 * it opens, and reads back what reached the gold, the star quest and the piggy bank. The two
 * progress bars work from fixed configurations held by the fixture, so the expected amounts can be
 * worked out from them. A test first puts the scene at a tier and score, then fires the fill, lets
 * the stage run until the popup is up, answers it and runs on until the popup has closed. Scene
 * and bar are set separately and must be given matching tiers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupStage.h"
#include "framework/ui/ViewLayout.h"
#include "gameplay/BaseGameplaySceneController.h"
#include "gameplay_popups/RewardPopups.h"
#include "live/ChestQuestController.h"
#include "live/PiggyBankQuestController.h"
#include "player/LedgerGoldBarUI.h"

namespace {

using namespace popuptest;

// A scene with the reward track alone: no board, nothing to save.
class RewardScene : public BaseGameplaySceneController {
public:
    // Writes the track's state directly, as if the points had been earned already. The bar is not
    // told, so a caller that wants a proper fill prepares it with the same tier.
    void PlaceOnCheckpoint(int tier, int score) {
        _scoreRewardProgressTier = tier;
        _allTimeScore = score;
    }
    // The collected score may exceed the stage's target; the surplus is what the stage test
    // expects to see carried over.
    void PlaceOnStage(int tier, int collected) {
        _stageRewardProgressABStatus = 1;
        _stageRewardProgressTier = tier;
        _stageRewardProgressCollectedScore = collected;
    }

protected:
    void PrepareGame() override {}
    void StartGame() override {}
    void FinishGame(bool) override {}
    void ReviveGame() override {}
    void CompleteGame(bool, bool) override {}
    void RestartGame() override {}
    void ReturnHome() override {}
    void SaveGameplayProgress() override {}
    void DeleteGameplayProgress() override {}
};

class RewardClaimTest : public ::testing::Test {
protected:
    // The controllers go into the registry before the scene is built, and the scene gets its bars
    // and gold bar before the first frames run.
    RewardClaimTest() {
        stage.popups->_scoreRewardPopup = ScoreRewardPopupTemplate();
        stage.popups->_stageRewardPopup = StageRewardPopupTemplate();
        chest = &engine::GameObject::Create("Chest").AddComponent<S::ChestQuestController>();
        stage.registry->ChestQuestController = chest;
        piggy = &engine::GameObject::Create("Piggy").AddComponent<S::PiggyBankQuestController>();
        stage.registry->PiggyBankQuestController = piggy;
        auto screen = S::Ui::MakeScreenCanvas("GoldBarCanvas", 150);
        goldBar = &S::BuildGoldBar<S::GameplayGoldBarUI>(screen.safeArea->GetGameObject());
        scene = &engine::GameObject::Create("Scene").AddComponent<RewardScene>();
        bars = BuildRewardProgressBars();
        // The bars are handed addresses, so the configurations are members of the fixture and last
        // as long as the test, not temporaries.
        bars.score->UseConfig(&checkpoints);
        bars.stage->UseConfig(&stages);
        scene->SetRewardProgressBars(bars);
        scene->SetGoldBar(goldBar);
        stage.Run(0.1);
        // Both quests are reset after the first frames, so nothing the components do while
        // starting up can come after the reset.
        chest->ResetStarChestQuest(100);
        piggy->ResetPiggyBankQuest();
    }
    // Read from the user's data and not from the quest controller, so a test sees what was booked.
    int Stars() { return stage.user->GetStarChestQuestData().CurrentStarCollectAmount; }
    int Piggy() { return stage.user->GetPiggyBankQuestData().CurrentGoldCollectAmount; }
    // The cast to the shared base serves the checkpoint and the stage popup alike; it gives null
    // when no popup is open.
    RewardPopup* Popup() const { return dynamic_cast<RewardPopup*>(stage.popups->GetCurrentActivePopup()); }
    // Passes checkpoint 2 (500 to 1000 points) and waits for its popup.
    RewardPopup& OpenCheckpointTwo(std::vector<std::string>* heard = nullptr) {
        bars.score->PrepareScoreRewardProgressBarUI(2, 1000);
        scene->PlaceOnCheckpoint(2, 1000);
        // The callback holds the pointer by value, and null means that the test does not care
        // about the claim. A vector that is passed in has to live until the popup has been
        // answered.
        scene->FireStartFillScoreRewardProgress(0.5f, {}, [heard] {
            if (heard != nullptr)
                heard->push_back("claimed");
        });
        // Longer than the 0.5 given to the fill, which leaves time for the popup to open behind
        // it.
        stage.Run(0.8);
        EXPECT_NE(Popup(), nullptr);
        return *Popup();
    }

    PopupStage stage;
    // Scores are running totals: checkpoint 2 lies between 500 and 1000 and is thus 500 wide,
    // while checkpoint 3 ends at 2000.
    ScoreRewardProgressConfig checkpoints{50000, {{1, 500}, {2, 1000}, {3, 2000}}, {}};
    // Each number is the size of one stage. Tier 3 takes 1050, the end of the first list, and tier
    // 4 takes 1000, the start of the second.
    StageRewardProgressConfig stages{{300, 500, 1050}, {1000, 1200}};
    S::ChestQuestController* chest = nullptr;
    S::PiggyBankQuestController* piggy = nullptr;
    S::GameplayGoldBarUI* goldBar = nullptr;
    RewardScene* scene = nullptr;
    RewardProgressBars bars;
};

// A checkpoint 500 points wide pays 5 gold, 5 stars and 150 of the piggy bank; doubled by a watched video
// 10, 10 and 300. The track moves to the next checkpoint once the popup has closed.
TEST_F(RewardClaimTest, ACheckpointPaysItsWidthPlainOrDoubled) {
    struct Case {
        bool doubled;
        int gold, stars, piggy;
    };
    for (const Case& c : {Case{false, 5, 5, 150}, Case{true, 10, 10, 300}}) {
        // Both cases share one stage, so the second starts with what the first has paid. Only
        // differences from these starting amounts are compared.
        const int gold = stage.user->GetGold(), stars = Stars(), bank = Piggy();
        std::vector<std::string> heard;
        // Putting the scene back on checkpoint 2 is what lets the second case run, since the first
        // one has left it on tier 3.
        RewardPopup& popup = OpenCheckpointTwo(&heard);
        EXPECT_EQ(popup.EarnedGoldAmount(), 5);
        EXPECT_TRUE(bars.score->IsRaisedOverPopups());
        if (c.doubled) {
            stage.ads->loaded = true;
            popup.OnClaimX2ButtonClicked();
            stage.ads->EndVideo(true);
        } else {
            popup.OnContinueButtonClicked();
        }
        // Long enough for the coins to land and the popup to close; the tier, the raised bar and
        // the number on the gold bar are settled only then.
        stage.Run(2.0);
        EXPECT_EQ(stage.user->GetGold() - gold, c.gold);
        EXPECT_EQ(Stars() - stars, c.stars);
        EXPECT_EQ(Piggy() - bank, c.piggy);
        EXPECT_EQ(heard, (std::vector<std::string>{"claimed"}));
        EXPECT_FALSE(stage.popups->IsPopupActive());
        EXPECT_EQ(scene->GetScoreRewardProgressTier(), 3);
        EXPECT_EQ(bars.score->GetCurrentTargetScore(), 2000);
        EXPECT_FALSE(bars.score->IsRaisedOverPopups());
        // The number shown catches up with the account through the flight, so equality also proves
        // that the flight has ended.
        EXPECT_EQ(goldBar->ShownGold(), stage.user->GetGold());
    }
}

// No double pay: the back key during the coin flight, a second answer, or a video that ends after the
// plain answer change nothing.
TEST_F(RewardClaimTest, APopupAnswersOnce) {
    const int gold = stage.user->GetGold();
    stage.ads->loaded = true;
    RewardPopup& popup = OpenCheckpointTwo();
    popup.OnClaimX2ButtonClicked();  // the video starts...
    popup.OnContinueButtonClicked(); // ...and the player takes the plain reward meanwhile
    // Short enough that the coins are still flying when the back key arrives.
    stage.Run(0.3);
    stage.BackKey();
    stage.ads->EndVideo(true);
    popup.OnContinueButtonClicked();
    stage.Run(2.0);
    // Exactly the plain 5 gold: a doubled claim booked on top of it would make 15.
    EXPECT_EQ(stage.user->GetGold() - gold, 5);
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

// The tests that save pictures, run again at each screen shape (tests/CMakeLists.txt).
using RewardClaimScreenshots = RewardClaimTest;

// A stage of 1050 points completed with 1200 collected pays 10 gold and starts the next with 150.
TEST_F(RewardClaimScreenshots, AStagePaysItsPointsAndCarriesTheRest) {
    scene->PlaceOnStage(3, 1200);
    bars.stage->PrepareStageRewardProgressBarUI(3, 1050);
    // 1200 collected against a target of 1050. Without this the fill would have no stage to
    // complete and the checks below would mean nothing.
    ASSERT_TRUE(scene->IsStageRewardProgressTargetScorePassed());
    const int gold = stage.user->GetGold();
    scene->FireStartFillStageRewardProgress(1.05f, {});
    stage.Run(1.3);
    ASSERT_NE(Popup(), nullptr);
    // A hundredth of 1050 is 10.5, and the popup offers 10, so the half is not rounded up.
    EXPECT_EQ(Popup()->EarnedGoldAmount(), 10);
    // 1200 - 1050 = 150 is booked while the popup is still open, before the player answers; the
    // new tier is checked after the close.
    EXPECT_EQ(scene->GetStageRewardProgressCollectedScore(), 150);
    stage.Shot("stage-reward-popup");
    Popup()->OnContinueButtonClicked();
    stage.Run(2.0);
    EXPECT_EQ(stage.user->GetGold() - gold, 10);
    EXPECT_EQ(scene->GetStageRewardProgressTier(), 4);
    EXPECT_EQ(bars.stage->GetTargetCollectScore(), 1000);
}

// In light mode a fill only reports back: no tier moves and no popup opens.
TEST_F(RewardClaimTest, LightModeFillsNothing) {
    stage.user->SetIsLightModeActive(true);
    // A counter instead of a flag, so that a callback made twice would fail as well as one never
    // made.
    int claimed = 0;
    scene->PlaceOnCheckpoint(2, 1000);
    scene->FireStartFillScoreRewardProgress(0.5f, {}, [&] { ++claimed; });
    stage.Run(1.0);
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(scene->GetScoreRewardProgressTier(), 2);
    EXPECT_FALSE(stage.popups->IsPopupActive());
}

// With three rewards the single power-up sits centred under gold and stars (x 0). A fourth reward
// fills the second row too, so the first power-up moves to the left column at -196, the same x as
// gold in the layout for two.
TEST(RewardPopupLayout, CellsAndSeparatorsFollowTheRewardCount) {
    const RewardPopupLayout one = RewardPopupLayoutFor(1);
    EXPECT_FALSE(one.verticalSeparator);
    EXPECT_EQ(one.frameSize.y, 927.1f);
    const RewardPopupLayout two = RewardPopupLayoutFor(2);
    EXPECT_TRUE(two.verticalSeparator);
    EXPECT_FALSE(two.horizontalSeparator);
    EXPECT_EQ(two.gold.x, -196.0f);
    EXPECT_EQ(two.stars.x, 196.0f);
    const RewardPopupLayout three = RewardPopupLayoutFor(3);
    EXPECT_EQ(three.frameSize.y, 1112.0f);
    EXPECT_EQ(three.verticalSeparatorPosition.y, 83.0f);
    EXPECT_EQ(three.firstPowerUp.x, 0.0f);
    EXPECT_EQ(three.firstPowerUp.y, -94.0f);
    EXPECT_EQ(RewardPopupLayoutFor(4).firstPowerUp.x, -196.0f);
}

// A reward shown without a gold bar closes once answered instead of waiting for a flight.
TEST_F(RewardClaimScreenshots, WithoutAGoldBarThePopupClosesAtOnce) {
    // Has to happen before the checkpoint opens, so that the popup is built without a bar to fly
    // coins to.
    scene->SetGoldBar(nullptr);
    std::vector<std::string> heard;
    RewardPopup& popup = OpenCheckpointTwo(&heard);
    stage.Shot("score-reward-popup");
    popup.OnContinueButtonClicked();
    // One frame is enough here, where the tests with a gold bar run for 2 s.
    stage.view.Tick();
    EXPECT_FALSE(stage.popups->IsPopupActive());
    EXPECT_EQ(heard, (std::vector<std::string>{"claimed"}));
}

} // namespace
